/* bare_sdl: the floor for the window's start-up. A plain SDL2 + SDL_ttf program that draws one
 * month much as the picker does (a title, the month's caption, weekday headings, 42 day cells,
 * a date field, OK and Cancel) on the window's software surface, puts it on the screen once and
 * ends. bench/startup.sh measures it beside daypick: whatever daypick needs above this is ours.
 *   bare_sdl [--wait]     (--wait: stays open until the window is closed)
 * The fonts are opened from their files (BARE_SDL_FONT_DIR), as a program that knows its fonts
 * would; no fontconfig. */
#include <SDL.h>
#include <SDL_ttf.h>
#include <stdio.h>
#include <string.h>

#ifndef BARE_SDL_FONT_DIR
#define BARE_SDL_FONT_DIR "/usr/share/fonts/truetype/liberation2"
#endif

enum { kWidth = 320, kHeight = 362 };

static SDL_Surface* screen;

static void fill(int x, int y, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Rect rect = {x, y, w, h};
    SDL_FillRect(screen, &rect, SDL_MapRGB(screen->format, r, g, b));
}

static void text(TTF_Font* font, const char* s, int x, int y) {
    SDL_Color ink = {0, 0, 0, 255};
    SDL_Surface* t = TTF_RenderUTF8_Solid(font, s, ink);
    if (!t) return;
    SDL_Rect at = {x, y, t->w, t->h};
    SDL_BlitSurface(t, NULL, screen, &at);
    SDL_FreeSurface(t);
}

static void button(TTF_Font* font, const char* label, int x, int y, int w, int h) {
    fill(x, y, w, h, 0, 0, 0);
    fill(x + 1, y + 1, w - 2, h - 2, 255, 255, 255);
    fill(x + 2, y + 2, w - 4, h - 4, 192, 192, 192);
    int tw = 0, th = 0;
    TTF_SizeUTF8(font, label, &tw, &th);
    text(font, label, x + (w - tw) / 2, y + (h - th) / 2);
}

static void drawMonth(TTF_Font* regular, TTF_Font* bold) {
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    fill(0, 0, kWidth, kHeight, 192, 192, 192);
    fill(0, 0, kWidth, 20, 0, 0, 128);
    text(bold, "Select a date", 6, 2);
    text(bold, "December 1994", 100, 30);
    for (int c = 0; c < 7; ++c) text(regular, days[c], 12 + c * 43, 60);
    /* December 1994 began on a Thursday. */
    for (int cell = 0; cell < 42; ++cell) {
        int day = cell - 4 + 1, x = 10 + (cell % 7) * 43, y = 80 + (cell / 7) * 28;
        fill(x, y, 40, 25, 128, 128, 128);
        fill(x, y, 39, 24, 255, 255, 255);
        if (day >= 1 && day <= 31) {
            char n[4];
            snprintf(n, sizeof n, "%d", day);
            text(day == 25 ? bold : regular, n, x + 12, y + 4);
        }
    }
    text(regular, "Date:", 12, 258);
    fill(60, 254, 120, 24, 255, 255, 255);
    text(regular, "12/25/1994", 64, 258);
    button(bold, "OK", 60, 300, 90, 28);
    button(bold, "Cancel", 170, 300, 90, 28);
}

int main(int argc, char** argv) {
    int wait = argc > 1 && strcmp(argv[1], "--wait") == 0;
    /* The pure software path: with the hint on, SDL's framebuffer loads the GL stack. */
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 3;
    }
    TTF_Font* regular = TTF_OpenFont(BARE_SDL_FONT_DIR "/LiberationSans-Regular.ttf", 11);
    TTF_Font* bold = TTF_OpenFont(BARE_SDL_FONT_DIR "/LiberationSans-Bold.ttf", 11);
    if (!regular || !bold) {
        fprintf(stderr, "bare_sdl: %s\n", TTF_GetError());
        return 3;
    }
    SDL_Window* window = SDL_CreateWindow("bare_sdl", SDL_WINDOWPOS_UNDEFINED,
                                          SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight, 0);
    screen = window ? SDL_GetWindowSurface(window) : NULL;
    if (!screen) {
        fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 3;
    }
    drawMonth(regular, bold);
    SDL_UpdateWindowSurface(window);
    SDL_Event ev;
    while (wait && SDL_WaitEvent(&ev) && ev.type != SDL_QUIT)
        if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_EXPOSED)
            SDL_UpdateWindowSurface(window);
    TTF_CloseFont(regular);
    TTF_CloseFont(bold);
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
