#include "platform/platform.h"

#include <SDL.h>

#include <cstdlib>

#include "setup/settings.h"
#include "shell/gl_bridge.h"
#include "shell/keys.h"
#include "shell/main_loop.h"

namespace zerk {

int32_t quitCode = 0;

static SDL_Window* window = nullptr;
static SDL_GLContext renderContext = nullptr;
static bool glLibraryLoaded = false;

static Uint32 iconFlag(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Exclamation: return SDL_MESSAGEBOX_WARNING;
    case MessageIcon::Stop: return SDL_MESSAGEBOX_ERROR;
    default: return SDL_MESSAGEBOX_INFORMATION;  // the library has no question mark
    }
}

void showMessage(const char* text, const char* caption, MessageIcon icon) {
    SDL_ShowSimpleMessageBox(iconFlag(icon), caption, text, nullptr);
}

bool askYesNo(const char* text, const char* caption, MessageIcon icon) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
    };
    SDL_MessageBoxData box{};
    box.flags = iconFlag(icon) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.title = caption;
    box.message = text;
    box.numbuttons = 2;
    box.buttons = buttons;
    int answer = -1;
    if (SDL_ShowMessageBox(&box, &answer) != 0) return true;
    return answer != 0;
}

static void platformPump() {
    if (pumpMessage() == Pumped::Quit) std::exit(1);  // a screen waiting for a key: no clean-up
}
static uint32_t platformClock() { return SDL_GetTicks(); }
static void platformSleep(uint32_t ms) { SDL_Delay(ms); }
static void platformSwap() {
    if (window) SDL_GL_SwapWindow(window);
}

bool startPlatform() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        showMessage("Failed To Register The Window Class.", "ERROR", MessageIcon::Exclamation);
        return false;
    }
    SDL_StopTextInput();  // keys only; no text composition windows
    startGamepads("gamecontrollerdb.txt");
    installPlatformServices();
    return true;
}

void installPlatformServices() {
    platformServices.pumpOneMessage = platformPump;
    platformServices.clockMs = platformClock;
    platformServices.sleepMs = platformSleep;
    platformServices.swapBuffers = platformSwap;
    platformServices.setFullscreen = setFullscreen;
}

void stopPlatform() {
    platformServices = PlatformServices{};
    stopGamepads();
    SDL_Quit();
}

// Full screen takes the desktop as it is, at its own resolution, and the picture is
// scaled into it; only a display that reports no mode at all cannot have it.
static bool fullscreenModeAvailable() {
    SDL_DisplayMode desktop;
    return SDL_GetDesktopDisplayMode(0, &desktop) == 0;
}

// The question asked when full screen cannot be had; false when the user chose to quit.
static bool offerWindowedMode() {
    if (askYesNo("The Requested Fullscreen Mode Is Not Supported By\nYour Video Card. Use Windowed Mode Instead?",
                 "Ilvo GL", MessageIcon::Exclamation)) {
        settings.fullscreen = false;
        return true;
    }
    showMessage("Program Will Now Close.", "ERROR", MessageIcon::Stop);
    return false;
}

static bool failOpening(const char* message) {
    closeGameWindow();
    showMessage(message, "ERROR", MessageIcon::Exclamation);
    return false;
}

bool openGameWindow(const char* title, int32_t width, int32_t height, int32_t bits, bool full) {
    settings.fullscreen = full;
    if (settings.fullscreen && !fullscreenModeAvailable() && !offerWindowedMode()) return false;

    if (!glLibraryLoaded) {
        if (SDL_GL_LoadLibrary(nullptr) != 0) return failOpening("Can't Create A GL Device Context.");
        glLibraryLoaded = true;
    }
    // Double-buffered RGB of the asked depth and nothing else. Everything is drawn at depth 0
    // and passes a less-or-equal test against any cleared value, so a depth buffer would
    // change no pixel; without one the software renderer takes its fast path for the many
    // small shapes of a match frame. No profile is asked for, so the context keeps the
    // fixed-function pipeline.
    bool formatSet = SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1) == 0 &&
                     SDL_GL_SetAttribute(SDL_GL_RED_SIZE, bits >= 24 ? 8 : 5) == 0 &&
                     SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, bits >= 24 ? 8 : 5) == 0 &&
                     SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, bits >= 24 ? 8 : 5) == 0 &&
                     SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0) == 0 &&
                     SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0) == 0 &&
                     SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0) == 0 &&
                     SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, 0) == 0;
    if (!formatSet) return failOpening("Can't Find A Suitable PixelFormat.");

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | (settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window = SDL_CreateWindow(title, 0, 0, width, height, flags);
    if (!window) return failOpening("Window Creation Error.");
    SDL_SetWindowMinimumSize(window, 320, 240);  // the HUD's text stays legible
    if (SDL_Surface* icon = SDL_LoadBMP("icons/window.bmp")) {  // none: the system's own
        SDL_SetColorKey(icon, SDL_TRUE, SDL_MapRGB(icon->format, 255, 0, 0));
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }

    int doubleBuffered = 0;
    renderContext = SDL_GL_CreateContext(window);
    if (!renderContext) return failOpening("Can't Create A GL Rendering Context.");
    if (SDL_GL_MakeCurrent(window, renderContext) != 0) return failOpening("Can't Activate The GL Rendering Context.");
    SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &doubleBuffered);
    if (!doubleBuffered) return failOpening("Can't Set The PixelFormat.");
    SDL_GL_SetSwapInterval(0);  // the game paces itself
    setRenderContextReady(true);

    SDL_ShowCursor(settings.fullscreen ? SDL_DISABLE : SDL_ENABLE);
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    int drawableWidth = width, drawableHeight = height;
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    resizeView(drawableWidth, drawableHeight);
    initRenderState();
    resizeView(drawableWidth, drawableHeight);
    return true;
}

void closeGameWindow() {
    if (settings.fullscreen && window) SDL_SetWindowFullscreen(window, 0);
    SDL_ShowCursor(SDL_ENABLE);
    if (renderContext) {
        if (SDL_GL_MakeCurrent(window, nullptr) != 0)
            showMessage("Release Of DC And RC Failed.", "SHUTDOWN ERROR", MessageIcon::Information);
        setRenderContextReady(false);
        SDL_GL_DeleteContext(renderContext);
        renderContext = nullptr;
    }
    if (window) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
}

bool setFullscreen(bool full) {
    settings.fullscreen = full;
    if (!window) return false;
    if (full && (!fullscreenModeAvailable() || SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)) {
        if (!offerWindowedMode()) return false;
        full = false;
    }
    if (!full) {
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowSize(window, 1024, 768);
        SDL_SetWindowPosition(window, 0, 0);
    }
    SDL_ShowCursor(full ? SDL_DISABLE : SDL_ENABLE);
    int w = 1024, h = 768;
    SDL_GL_GetDrawableSize(window, &w, &h);
    resizeView(w, h);
    return true;
}

static void keyEvent(const SDL_KeyboardEvent& key, bool down) {
    int32_t vk = virtualKeyFor(key.keysym.sym, key.keysym.scancode);
    if (vk < 0) return;
    // With Alt held a key is a system key and the game does not see it go down; its release
    // still clears the bit, so no key stays held.
    if (down && (key.keysym.mod & KMOD_ALT)) return;
    if (!down)
        releaseCode(uint8_t(vk));
    else if (key.repeat)
        setKey(uint8_t(vk), true);  // held all along: no new press to keep
    else
        pressCode(uint8_t(vk));
}

Pumped pumpMessage() {
    SDL_Event e;
    if (!SDL_PollEvent(&e)) {
        endEventRound();
        return Pumped::Nothing;
    }
    switch (e.type) {
    case SDL_QUIT: return Pumped::Quit;
    case SDL_KEYDOWN: keyEvent(e.key, true); break;
    case SDL_KEYUP: keyEvent(e.key, false); break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: {
            quitCode = 0;
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            break;
        }
        case SDL_WINDOWEVENT_FOCUS_LOST:
            releaseAllCodes();
            forgetGamepadInputs();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            int w = e.window.data1, h = e.window.data2;
            if (window) SDL_GL_GetDrawableSize(window, &w, &h);
            resizeView(w, h);
            break;
        }
        default: break;
        }
        break;
    default: gamepadEvent(e); break;
    }
    return Pumped::Handled;
}

}  // namespace zerk
