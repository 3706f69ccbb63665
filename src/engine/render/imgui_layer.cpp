/*
 * Sets up an ImGui context per layer, loads its fonts, connects it to the window's events and
 * draws its frames. Callers go through create, then beginFrame, painting and endFrame once per
 * frame. ImGui keeps its current context in global state, so the methods select their own context
 * before touching ImGui, which lets several layers take turns. The ready flags record how far
 * create got, and the destructor undoes just that much.
 */
#include "engine/render/imgui_layer.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <fstream>

#include "engine/platform/window.h"

namespace engine {

namespace {

bool fileExists(const char* path) { return std::ifstream(path).good(); }

// Several layers can live at once (a test's view beside the game's), so each event goes to the
// context of the layer whose window polled it.
void forwardEvent(const void* event, void* context) {
    ImGui::SetCurrentContext(static_cast<ImGuiContext*>(context));
    ImGui_ImplSDL2_ProcessEvent(static_cast<const SDL_Event*>(event));
}

}  // namespace

// On a failed backend the half-built layer is destroyed on return, so the destructor has to cope
// with every stage reached here.
std::unique_ptr<ImGuiLayer> ImGuiLayer::create(Window& window, std::string* error) {
    std::unique_ptr<ImGuiLayer> layer(new ImGuiLayer(window));
    IMGUI_CHECKVERSION();
    layer->context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(layer->context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to wherever the game was started
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();

    // Latin-1 covers the accented letters of level and resource names.
    static const ImWchar kRanges[] = {0x0020, 0x00FF, 0};
    // The file is checked first because ImGui asserts on a font file it cannot open.
    if (fileExists(kRegularFontPath)) {
        layer->regular_ =
            io.Fonts->AddFontFromFileTTF(kRegularFontPath, kFontRasterSize, nullptr, kRanges);
    }
    // Bold is tried only once the regular face has loaded, so it is never paired with ImGui's
    // built-in font.
    if (layer->regular_ != nullptr && fileExists(kBoldFontPath)) {
        layer->bold_ =
            io.Fonts->AddFontFromFileTTF(kBoldFontPath, kFontRasterSize, nullptr, kRanges);
    }
    layer->hasUiFont_ = layer->regular_ != nullptr;
    if (layer->regular_ == nullptr) layer->regular_ = io.Fonts->AddFontDefault();
    if (layer->bold_ == nullptr) layer->bold_ = layer->regular_;
    // Debug windows use the same face at a readable size.
    io.FontDefault = layer->regular_;
    // Shrinks the large raster to debug size: 16 / 48 draws glyphs at a third. The built-in font
    // is already small and keeps scale 1.
    io.FontGlobalScale = layer->hasUiFont_ ? kDebugFontSize / kFontRasterSize : 1.0f;

    if (!ImGui_ImplSDL2_InitForOpenGL(window.sdlWindow(), window.glContext())) {
        if (error != nullptr) *error = "ImGui SDL2 backend failed to start";
        return nullptr;
    }
    layer->platformReady_ = true;
    const std::string version = std::string("#version ") + window.glslVersion();
    if (!ImGui_ImplOpenGL3_Init(version.c_str())) {
        if (error != nullptr) *error = "ImGui OpenGL3 backend failed to start";
        return nullptr;
    }
    layer->rendererReady_ = true;
    // Hooked up last, when both backends can take events.
    window.setRawEventHook(&forwardEvent, layer->context_);
    return layer;
}

ImGuiLayer::~ImGuiLayer() {
    if (context_ == nullptr) return;
    ImGui::SetCurrentContext(context_);
    if (inFrame_) ImGui::EndFrame();
    // Unhooked while the context still exists, otherwise a later event would reach forwardEvent
    // with a dangling pointer. The backends then shut down in reverse order of their start, before
    // the context they belong to.
    window_.setRawEventHook(nullptr, nullptr);
    if (rendererReady_) ImGui_ImplOpenGL3_Shutdown();
    if (platformReady_) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context_);
}

void ImGuiLayer::beginFrame(glm::vec2 displaySize) {
    ImGui::SetCurrentContext(context_);
    // A frame left open is closed without being drawn, since ImGui does not allow two NewFrame
    // calls in a row.
    if (inFrame_) ImGui::EndFrame();
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // Must sit between the SDL2 backend, which writes the window's size into the same fields, and
    // ImGui::NewFrame, which reads them. Both sides have to be positive: 800x0 keeps the window's
    // size.
    if (displaySize.x > 0.0f && displaySize.y > 0.0f) {
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(displaySize.x, displaySize.y);
        io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    }
    ImGui::NewFrame();
    inFrame_ = true;
}

void ImGuiLayer::endFrame() {
    // Without a matching beginFrame there is nothing to render, so a stray call does nothing.
    if (!inFrame_) return;
    ImGui::SetCurrentContext(context_);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    inFrame_ = false;
}

UiPainter ImGuiLayer::painter() const {
    ImGui::SetCurrentContext(context_);
    return UiPainter(ImGui::GetBackgroundDrawList(), regular_, bold_);
}

bool ImGuiLayer::wantsPointer() const {
    ImGui::SetCurrentContext(context_);
    return ImGui::GetIO().WantCaptureMouse;
}

bool ImGuiLayer::wantsKeyboard() const {
    ImGui::SetCurrentContext(context_);
    return ImGui::GetIO().WantCaptureKeyboard;
}

}  // namespace engine
