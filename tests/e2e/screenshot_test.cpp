#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <cstring>
#include <fstream>
#include <optional>
#include <set>

#include "support/test_support.h"

namespace {

using testing_support::runStackfort;
using testing_support::TempDir;

struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    const unsigned char* at(int x, int y) const {
        return &rgba[static_cast<std::size_t>((y * w + x) * 4)];
    }
};

Image load(const std::filesystem::path& p) {
    Image img;
    int n = 0;
    unsigned char* data = stbi_load(p.string().c_str(), &img.w, &img.h, &n, 4);
    if (data) {
        img.rgba.assign(data, data + static_cast<std::size_t>(img.w * img.h * 4));
        stbi_image_free(data);
    }
    return img;
}

// The start button is the only large orange area of the start screen.
bool looksOrange(const unsigned char* p) {
    return p[0] > 200 && p[1] > 120 && p[1] < 190 && p[2] < 80;
}

std::string firstBytes(const std::filesystem::path& p, std::size_t n) {
    std::ifstream in(p, std::ios::binary);
    std::string bytes(n, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(n));
    return bytes;
}

// The same picture in either format the name asks for (JPEG is lossy, so the checks allow for it).
TEST(ScreenshotTest, LevelOneShowsTheSceneAndTheStartPanel) {
    for (const auto& [name, signature] :
         {std::pair<std::string, std::string>{"level1.png", "\x89PNG"},
          {"level1.jpg", "\xFF\xD8\xFF"},
          {"level1.JPEG", "\xFF\xD8\xFF"}}) {
        SCOPED_TRACE(name);
        TempDir out;
        const auto shot = out.path() / name;
        const auto r = runStackfort({"screenshot", "--level", "0", "--out", shot.string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(firstBytes(shot, signature.size()), signature);
        const Image img = load(shot);
        ASSERT_EQ(img.w, 540);
        ASSERT_EQ(img.h, 960);

        // Not blank: the picture holds many different colours (ground, trees, castle, text).
        std::set<int> colours;
        int orange = 0;
        for (int y = 0; y < img.h; y += 4)
            for (int x = 0; x < img.w; x += 4) {
                const unsigned char* p = img.at(x, y);
                colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
                orange += looksOrange(p) ? 1 : 0;
            }
        EXPECT_GT(colours.size(), 40u);
        // The start button sits in the lower part of the screen.
        EXPECT_GT(orange, 300);
        EXPECT_TRUE(looksOrange(img.at(img.w / 2 - 100, img.h - 185)));
        EXPECT_FALSE(looksOrange(img.at(img.w / 2, img.h / 2)));
    }
}

// Without a display there is nothing to draw on: the message says how to get one.
TEST(ScreenshotTest, WithoutADisplayItSaysToRunUnderXvfb) {
    TempDir out;
    const auto shot = out.path() / "x.png";
    const auto r = testing_support::runProgram(
        "env", {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", STACKFORT_BINARY, "screenshot", "--level",
                "0", "--out", shot.string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
              "stackfort screenshot: no display to draw on; run it under a virtual one: "
              "xvfb-run -a stackfort screenshot ...\n");
    EXPECT_FALSE(std::filesystem::exists(shot));
}

TEST(ScreenshotTest, SimNeedsNoDisplay) {
    // The same binary with no display variables at all.
    TempDir out;
    const std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + STACKFORT_BINARY +
                            " sim --level 0 --frames 30 > " + (out.path() / "out").string() +
                            " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(out.path() / "out");
    const auto summary = nlohmann::json::parse(in);
    EXPECT_EQ(summary["frames"], 30);
}

// Share of the pixels in [x0,x1) x [y0,y1) that differ between two pictures of one size.
double changedShare(const Image& a, const Image& b, int x0, int y0, int x1, int y1) {
    int changed = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            changed += std::memcmp(a.at(x, y), b.at(x, y), 3) != 0 ? 1 : 0;
    return static_cast<double>(changed) / ((x1 - x0) * (y1 - y0));
}

TEST(ScreenshotTest, F1AndF2PressedByTheScriptShowTheOverlayAndTheInspector) {
    TempDir out;
    out.write("keys.json", nlohmann::json{{"events",
                                           {{{"at", 0.1}, {"until", 0.2}, {"key", "F1"}},
                                            {{"at", 0.1}, {"until", 0.2}, {"key", "F2"}}}}});
    const auto plain = runStackfort({"screenshot", "--level", "0", "--seconds", "0.5", "--out",
                                     (out.path() / "plain.png").string()});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    const auto keyed = runStackfort({"screenshot", "--level", "0", "--seconds", "0.5", "--input",
                                     (out.path() / "keys.json").string(), "--out",
                                     (out.path() / "keyed.png").string()});
    ASSERT_EQ(keyed.exitCode, 0) << keyed.err;
    const Image a = load(out.path() / "plain.png"), b = load(out.path() / "keyed.png");
    ASSERT_EQ(a.w, 540);
    ASSERT_EQ(b.w, a.w);
    ASSERT_EQ(b.h, a.h);
    // The frame-time box sits at the bottom right, the inspector along the right from the top.
    EXPECT_GT(changedShare(a, b, 340, 830, 520, 940), 0.5);
    EXPECT_GT(changedShare(a, b, 160, 40, 520, 300), 0.5);
}

// A recording is screenshotted as sim replays it: its level, its frames and its screen, which a
// resize changes at the frame it came at; the command line wins and says so.
TEST(ScreenshotTest, ARecordingAloneGivesItsLevelFramesAndScreen) {
    TempDir out;
    const auto recording = out.path() / "recording.json";
    const auto recorded = runStackfort(
        {"sim", "--level", "1", "--bot", "--seconds", "2", "--record", recording.string()});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    // As a window's would be: opened at 600x800, then made 480x720 half a second in.
    nlohmann::json script = nlohmann::json::parse(testing_support::slurp(recording));
    script["run"]["screen"] = {600, 800};
    script["resizes"] = {{{"frame", 30}, {"screen", {480, 720}}}};
    out.write("recording.json", script);

    struct Case {
        std::vector<std::string> args;
        int w, h;
        std::string note;                    // empty: none
        std::optional<bool> sameAsRecorded;  // as the picture of the recording alone (unknown)
    };
    const std::string file = recording.string();
    const std::vector<Case> cases = {
        {{}, 480, 720, "", true},
        {{"--level", "1", "--seed", "1"}, 480, 720, "", true},
        {{"--level", "0"},
         480,
         720,
         file + " was recorded on level 1; this run plays level 0",
         false},
        // The round the bot started after the first frame is not in a picture of it.
        {{"--seconds", "0"}, 600, 800, "", std::nullopt},
        {{"--size", "480x720"},
         480,
         720,
         file + " was recorded on a 600x800 screen; --size 480x720 holds",
         std::nullopt},
        {{"--size", "540x960"}, 540, 960, file + " was recorded on a 600x800 screen", std::nullopt},
    };
    Image recordedShot;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const std::string what = c.args.empty() ? "no options" : c.args.front() + " " + c.args[1];
        SCOPED_TRACE(what);
        const auto shot = out.path() / ("shot" + std::to_string(i) + ".png");
        std::vector<std::string> args = {"screenshot", "--input", file, "--out", shot.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = runStackfort(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        if (c.note.empty())
            EXPECT_EQ(r.err.find("stackfort screenshot:"), std::string::npos) << r.err;
        else
            EXPECT_NE(r.err.find("stackfort screenshot: " + c.note), std::string::npos) << r.err;
        const Image img = load(shot);
        ASSERT_EQ(img.w, c.w);
        ASSERT_EQ(img.h, c.h);
        if (i == 0) recordedShot = img;
        if (!c.sameAsRecorded) continue;
        const double changed = changedShare(img, recordedShot, 0, 0, img.w, img.h);
        if (*c.sameAsRecorded)
            EXPECT_EQ(changed, 0.0);
        else
            EXPECT_GT(changed, 0.05);
    }
}

// A script that records no run still needs the command line to name the level.
TEST(ScreenshotTest, AScriptWithoutARecordedRunNeedsALevel) {
    TempDir out;
    out.write("keys.json", nlohmann::json{{"events", nlohmann::json::array()}});
    const std::string script = (out.path() / "keys.json").string();
    const auto r =
        runStackfort({"screenshot", "--input", script, "--out", (out.path() / "x.png").string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("give --level N or --scene FILE: " + script + " names no level to play"),
              std::string::npos)
        << r.err;
}

}  // namespace
