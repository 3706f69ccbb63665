#pragma once

#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "engine/render/imgui_layer.h"
#include "engine/render/render_target.h"
#include "support/gl_test_context.h"

namespace engine::testing {

constexpr int kUiWidth = 540;
constexpr int kUiHeight = 960;
constexpr glm::vec2 kUiWindow{kUiWidth, kUiHeight};

// Draws UI into a portrait offscreen target through the shared ImGui layer. Fixtures that set
// up more call this first and stop on a fatal failure.
class OffscreenUiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        REQUIRE_GL_WINDOW(window);
        std::string error;
        imgui_ = sharedImGui(&error);
        ASSERT_NE(imgui_, nullptr) << error;
        target_ = RenderTarget::create(kUiWidth, kUiHeight, &error);
        ASSERT_NE(target_, nullptr) << error;
    }

    ImGuiLayer* imgui_ = nullptr;
    std::unique_ptr<RenderTarget> target_;
};

}  // namespace engine::testing
