// Moving, turning textured sprites from 4 textures: our renderer against SDL_Renderer
// (SDL_RenderCopyEx) on the same kind of window in the same run. Each frame moves every sprite,
// draws the whole scene and presents it; "fps" is frames per second of that loop, "draw_calls"
// and "texture_changes" are per frame (ours only: SDL_Renderer does not report them). The second
// argument is the texture filter both renderers use: 0 nearest (SDL_Renderer's default), 1 linear
// (ours).
// Run headless with SDL_VIDEODRIVER=offscreen (EGL on llvmpipe), in a Release build.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "bench/BenchContext.h"
#include "engine/render/GLContext.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"

namespace {

// Times the same crowd of turning sprites through three paths: the engine's scene renderer,
// SDL_Renderer, and one hand-written GL draw that serves as the raster floor. All three take their
// pictures from spritePicture and their starts from makeMovers, so they show the same discs in the
// same places, with four runs of one texture each. The first two move every sprite in each timed
// iteration; the floor builds its vertices once beforehand and only clears, draws and swaps. Each
// path does its setup before the timed loop and its counters and teardown after it.
constexpr int WIDTH = 1024, HEIGHT = 768, SPRITE_SIZE = 32, TEXTURES = 4;

// A soft-edged disc in one of four colours, straight alpha.
engine::Image spritePicture(int index) {
    // The order fixes which run of sprites gets which colour. The index is not checked, so callers
    // must stay within 0 to TEXTURES - 1.
    static const engine::Color4B colors[TEXTURES] = {
        {230, 80, 60, 255}, {60, 180, 90, 255}, {70, 110, 230, 255}, {240, 200, 60, 255}};
    engine::Image image(SPRITE_SIZE, SPRITE_SIZE);
    const float r = SPRITE_SIZE * 0.5f;
    for (int y = 0; y < SPRITE_SIZE; ++y)
        for (int x = 0; x < SPRITE_SIZE; ++x) {
            // Distance from the pixel's centre, hence the 0.5, to the middle of the picture, so
            // the disc is symmetric in an even-sized square.
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            engine::Color4B c = colors[index];
            // Alpha falls from 255 to 0 over the last pixel of the radius. With r = 16, pixel (0,
            // 15) has d of about 15.51 and gets 125; corner (0, 0) has d of about 21.9, and the
            // clamp turns the negative result into 0 before the cast.
            c.a = static_cast<uint8_t>(std::clamp((r - d) * 255.f, 0.f, 255.f));
            image.setPixel(x, y, c);
        }
    return image;
}

// Where sprite i is at frame f: a fixed start and velocity, bouncing inside the window.
struct Mover {
    float x, y, vx, vy, angle, spin;
    // Moves first and tests afterwards, so a sprite may sit outside by up to one step for a frame.
    // With x = 1023 and vx = 2 it reaches 1025, vx becomes -2, and the next step brings it back to
    // 1023. The test is on the centre, so half a sprite can hang over the edge. The angle is in
    // degrees and is not wrapped.
    void step() {
        x += vx;
        y += vy;
        if (x < 0.f || x > WIDTH) vx = -vx;
        if (y < 0.f || y > HEIGHT) vy = -vy;
        angle += spin;
    }
};

// The fixed seed gives every benchmark the same sprites for the same count, which keeps their
// results comparable.
std::vector<Mover> makeMovers(int count) {
    std::vector<Mover> movers(static_cast<size_t>(count));
    uint32_t seed = 12345;
    auto next = [&seed] {
        // Unsigned arithmetic wraps modulo 2^32, which is the generator's modulus.
        seed = seed * 1664525u + 1013904223u;
        // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and
        // below 1. The first call gives 342300 / 16777216, about 0.0204, and so a first x of about
        // 20.9.
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    // Values in a braced list are evaluated left to right, so each field draws a fixed place in
    // the sequence. Velocities lie in [-2, 2) per frame, angles in [0, 360) and spins in [-1, 1).
    for (Mover& m : movers)
        m = {next() * WIDTH,     next() * HEIGHT, next() * 4.f - 2.f,
             next() * 4.f - 2.f, next() * 360.f,  next() * 2.f - 1.f};
    return movers;
}

// Builds the scene once, then times moving the sprites, drawing and swapping. The inner block
// makes the scene renderer and the renderer go away while the GL context, declared outside it,
// still exists.
void BM_SpritesOurRenderer(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto context = benchContext(state, WIDTH, HEIGHT);
    if (!context) return;
    engine::Director::reset();
    {
        engine::Renderer renderer;
        renderer.setScreenTarget(WIDTH, HEIGHT, {static_cast<float>(WIDTH), static_cast<float>(HEIGHT)});
        engine::SceneRenderer sceneRenderer(renderer);
        engine::Scene* scene = engine::Scene::create();
        // Held for the whole run and balanced by the release after the loop.
        scene->retain();
        std::array<engine::Texture2D*, TEXTURES> textures{};
        for (int t = 0; t < TEXTURES; ++t) {
            textures[static_cast<size_t>(t)] = engine::Texture2D::create(spritePicture(t));
            textures[static_cast<size_t>(t)]->setLinearFilter(state.range(1) != 0);
        }
        auto movers = makeMovers(count);
        std::vector<engine::Sprite*> sprites;
        for (int i = 0; i < count; ++i) {
            // Four runs of one texture each: the scene a page builds layer by layer.
            auto* sprite = engine::Sprite::createWithTexture(textures[static_cast<size_t>(i * TEXTURES / count)]);
            scene->addChild(sprite);
            sprites.push_back(sprite);
        }
        for (auto _ : state) {
            for (size_t i = 0; i < sprites.size(); ++i) {
                movers[i].step();
                sprites[i]->setPosition(movers[i].x, movers[i].y);
                sprites[i]->setRotation(movers[i].angle);
            }
            sceneRenderer.draw(*scene);
            context->swapBuffers();
        }
        // The clock stopped when the loop ended, so this wait is not timed; it lets queued GL work
        // complete before the scene is released.
        glFinish();
        // A rate counter is divided by the elapsed time: 200 iterations in 4 s show as 50.
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["draw_calls"] = renderer.getLastFrameStats().drawCalls;
        state.counters["texture_changes"] = TEXTURES;
        scene->release();
        engine::Director::reset();
    }
}

// Draws the same movers with one copy call per sprite. The video subsystem is counted by SDL, so
// each path after a successful init has to quit it once.
void BM_SpritesSdlRenderer(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no SDL video");
        return;
    }
    // Hints are read when objects are made: vsync at renderer creation, scale quality at texture
    // creation. Both must be set before those calls.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, state.range(1) != 0 ? "linear" : "nearest");
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    // Falls back to whatever renderer SDL offers when no accelerated one exists; the label below
    // records which one ran.
    if (!renderer && window) renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        state.SkipWithError("no SDL_Renderer");
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    state.SetLabel(info.name);
    std::array<SDL_Texture*, TEXTURES> textures{};
    for (int t = 0; t < TEXTURES; ++t) {
        engine::Image picture = spritePicture(t);
        // The surface borrows the picture's pixels rather than copying them, so it must be freed
        // before the picture leaves scope. Creating the texture copies them.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(picture.data(), SPRITE_SIZE, SPRITE_SIZE, 32,
                                                                  SPRITE_SIZE * 4, SDL_PIXELFORMAT_RGBA32);
        textures[static_cast<size_t>(t)] = SDL_CreateTextureFromSurface(renderer, surface);
        // Straight-alpha blending, matching spritePicture's unmultiplied colours.
        SDL_SetTextureBlendMode(textures[static_cast<size_t>(t)], SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(surface);
    }
    auto movers = makeMovers(count);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (size_t i = 0; i < movers.size(); ++i) {
            movers[i].step();
            // Movers hold centres with y pointing up, while SDL wants the top-left corner with y
            // pointing down. A centre at y = 100 becomes 668, and the rectangle's top is 652.
            const SDL_FRect rect{movers[i].x - SPRITE_SIZE * 0.5f, (HEIGHT - movers[i].y) - SPRITE_SIZE * 0.5f,
                                 static_cast<float>(SPRITE_SIZE), static_cast<float>(SPRITE_SIZE)};
            SDL_RenderCopyExF(renderer, textures[i * TEXTURES / movers.size()], nullptr, &rect, movers[i].angle,
                              nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(renderer);
    }
    SDL_RenderFlush(renderer);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Textures belong to the renderer, which destroys those still left, so they must go before it.
    for (SDL_Texture* texture : textures) SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Compiles the floor's shader pair; 0 when it does not build.
GLuint floorProgram() {
    static const char* const vertex = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_projection;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
})";
    static const char* const fragment = R"(
precision mediump float;
uniform sampler2D u_texture;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
})";
    // Returns the shader's name, or 0 when compilation fails.
    const auto compile = [](GLenum type, const char* source) {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        GLint ok = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        return ok ? shader : 0u;
    };
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex), fs = compile(GL_FRAGMENT_SHADER, fragment);
    if (!vs || !fs) return 0;
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Locations take effect at link time, so they must be bound before it. BM_SpritesRasterFloor
    // relies on 0, 1 and 2 for its attribute pointers.
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_color");
    glBindAttribLocation(program, 2, "a_texCoord");
    glLinkProgram(program);
    // An attached shader is only marked for deletion and goes away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked ? program : 0u;
}

// Interleaved as uploaded: position at byte 0, colour at 8, texture coordinates at 12, with a
// stride of 20. The attribute pointers use offsetof, so reordering fields is fine, but changing a
// type means changing its pointer call.
struct FloorVertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

// Estimates what rasterising and presenting these sprites costs with almost no CPU work per frame:
// one static buffer, one texture and one draw call, with no movement inside the loop.
void BM_SpritesRasterFloor(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto context = benchContext(state, WIDTH, HEIGHT);
    if (!context) return;
    const GLuint program = floorProgram();
    if (!program) {
        state.SkipWithError("the floor's shader did not build");
        return;
    }
    // The four pictures side by side in one 2x2 atlas, premultiplied as our textures are.
    engine::Image atlas(SPRITE_SIZE * 2, SPRITE_SIZE * 2);
    for (int t = 0; t < TEXTURES; ++t) {
        const engine::Image picture = spritePicture(t);
        for (int y = 0; y < SPRITE_SIZE; ++y)
            for (int x = 0; x < SPRITE_SIZE; ++x) {
                const uint8_t* p = picture.data() + (y * SPRITE_SIZE + x) * 4;
                // The product is computed as int, so it does not overflow: red 230 at alpha 125
                // gives 28750 / 255 = 112.
                const engine::Color4B c{static_cast<uint8_t>(p[0] * p[3] / 255),
                                        static_cast<uint8_t>(p[1] * p[3] / 255),
                                        static_cast<uint8_t>(p[2] * p[3] / 255), p[3]};
                // Column t % 2, row t / 2: picture 3 starts at pixel (32, 32).
                atlas.setPixel((t % 2) * SPRITE_SIZE + x, (t / 2) * SPRITE_SIZE + y, c);
            }
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const GLint filter = state.range(1) != 0 ? GL_LINEAR : GL_NEAREST;
    // The default minifying filter needs mipmaps, which this texture lacks, so a plain filter has
    // to be set for it to be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, atlas.width(), atlas.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, atlas.data());

    // Every sprite where the movers first put it: two triangles of a quad turned about its centre.
    std::vector<FloorVertex> vertices;
    vertices.reserve(static_cast<size_t>(count) * 6);
    auto movers = makeMovers(count);
    for (int i = 0; i < count; ++i) {
        Mover& m = movers[static_cast<size_t>(i)];
        // One step puts the sprites where the other two benchmarks draw them in their first frame.
        m.step();
        const int t = i * TEXTURES / count;
        // The division t / 2 is on integers, so picture 2 gets (0, 0.5), matching its place in the
        // atlas.
        const float u0 = (t % 2) * 0.5f, v0 = (t / 2) * 0.5f;
        // Negated because y points up here: a positive angle then turns clockwise, as
        // SDL_RenderCopyExF does.
        const float radians = -m.angle * 3.14159265f / 180.f, c = std::cos(radians), s = std::sin(radians);
        const float h = SPRITE_SIZE * 0.5f;
        const auto corner = [&](float dx, float dy, float u, float v) {
            return FloorVertex{m.x + dx * c - dy * s, m.y + dx * s + dy * c, 255, 255, 255, 255, u0 + u, v0 + v};
        };
        // The first uploaded row lies at v = 0, so the top corners take v0 and the bottom ones v0
        // + 0.5, which keeps the picture upright.
        const FloorVertex bl = corner(-h, -h, 0.f, 0.5f), br = corner(h, -h, 0.5f, 0.5f), tl = corner(-h, h, 0.f, 0.f),
                          tr = corner(h, h, 0.5f, 0.f);
        vertices.insert(vertices.end(), {bl, br, tl, br, tr, tl});
    }
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(FloorVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glUseProgram(program);
    // Column-major, mapping window units to clip space: x = 0 gives -1, 512 gives 0 and 1024 gives
    // 1; y = 768 gives 1 at the top.
    const float projection[16] = {2.f / WIDTH, 0, 0, 0, 0, 2.f / HEIGHT, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
    // Uniform calls act on the program in use, so glUseProgram has to come first.
    glUniformMatrix4fv(glGetUniformLocation(program, "u_projection"), 1, GL_FALSE, projection);
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // Each pointer call records the buffer bound at that moment, so the last argument is a byte
    // offset into it rather than an address.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(FloorVertex),
                          reinterpret_cast<const void*>(offsetof(FloorVertex, x)));
    // GL_TRUE scales the bytes to 0..1, so 255 arrives as 1.0 and leaves the texture's colour
    // unchanged.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(FloorVertex),
                          reinterpret_cast<const void*>(offsetof(FloorVertex, r)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(FloorVertex),
                          reinterpret_cast<const void*>(offsetof(FloorVertex, u)));
    glEnable(GL_BLEND);
    // The atlas is already multiplied by alpha, so the source factor is one; multiplying again
    // would darken the soft edges.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, WIDTH, HEIGHT);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
        context->swapBuffers();
    }
    glFinish();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = 1;
    // Enabled arrays are state of the context, not of the program, so deleting the program would
    // not switch them off.
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    glDisableVertexAttribArray(2);
    glDeleteBuffers(1, &buffer);
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
}

}  // namespace

// Six runs: each sprite count with each filter, reaching the function as range(0) and range(1).
// Keep the lists equal in all three registrations so that rows can be compared. Real time is used
// because CPU time would miss work done on a driver's own threads.
BENCHMARK(BM_SpritesRasterFloor)
    ->ArgsProduct({{1000, 10000, 50000}, {0, 1}})
    ->ArgNames({"sprites", "linear"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SpritesOurRenderer)
    ->ArgsProduct({{1000, 10000, 50000}, {0, 1}})
    ->ArgNames({"sprites", "linear"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SpritesSdlRenderer)
    ->ArgsProduct({{1000, 10000, 50000}, {0, 1}})
    ->ArgNames({"sprites", "linear"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
