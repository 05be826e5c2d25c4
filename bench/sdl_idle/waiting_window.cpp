// The least an SDL program can do while idle: open a window of the
// editor's size, show it once, and block in SDL_WaitEvent until it is
// closed or ended. The benchmarks measure the idle editor beside it.
#include <SDL.h>
#include <cstdio>

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "waiting-window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("waiting window", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, 640, 480, 0);
    if (window == nullptr) {
        std::fprintf(stderr, "waiting-window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface != nullptr) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        SDL_UpdateWindowSurface(window);
    }
    // Tells whoever started it that the window is up.
    std::fprintf(stderr, "waiting-window: ready\n");
    std::fflush(stderr);
    SDL_Event event;
    while (SDL_WaitEvent(&event) == 1) {
        if (event.type == SDL_QUIT) {
            break;
        }
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
