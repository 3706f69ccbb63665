#include "engine/nav/nav_bake_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/world.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_cache.h"
#include "engine/physics/box_collider.h"
#include "support/test_support.h"

namespace {

// A 20 x 20 floor and what the cache files of its bake look like, in a cache folder of the test's
// own.
struct KeptBake : ::testing::Test {
    testing_support::TempDir home;
    testing_support::ScopedEnv cacheHome{"XDG_CACHE_HOME", home.path().string()};
    engine::World world;
    engine::NavBakeParams params;
    std::filesystem::path dir = home.path() / "stackfort";

    engine::NavGeometry geometry() {
        if (world.scene().objects().empty()) {
            auto& ground = world.scene().createObject("Ground");
            ground.transform().setPosition({0.f, -0.5f, 0.f});
            ground.addComponent<engine::BoxCollider>().size = {20.f, 1.f, 20.f};
        }
        return engine::NavGeometry::fromScene(world.scene(), params.walkableLayers);
    }
    // What a process that has not baked this level yet gets: a mesh, and whether it baked.
    std::pair<bool, std::size_t> firstLoad() {
        engine::NavMeshCache fresh;
        std::string error;
        const bool loaded = fresh.get(geometry(), params, error) != nullptr;
        return {loaded, fresh.bakeCount()};
    }
    std::filesystem::path file() {
        return engine::NavBakeFile::path(dir, engine::NavMeshCache::key(geometry(), params));
    }
};

TEST_F(KeptBake, TheFirstLoadOfANewProcessReadsTheKeptBake) {
    EXPECT_EQ(firstLoad(), std::make_pair(true, std::size_t{1}));
    ASSERT_TRUE(std::filesystem::exists(file()));
    EXPECT_EQ(firstLoad(), std::make_pair(true, std::size_t{0}));
}

// Whatever happened to the file, the level still gets its mesh: the file is ignored, the level
// baked again and the file written anew.
TEST_F(KeptBake, ADamagedFileIsBakedAgain) {
    struct Damage {
        const char* what;
        void (*apply)(std::string&);
    };
    const Damage damages[] = {
        {"empty", [](std::string& b) { b.clear(); }},
        {"cut short", [](std::string& b) { b.resize(b.size() / 2); }},
        {"header only", [](std::string& b) { b.resize(32); }},
        {"a flipped byte in the tile", [](std::string& b) { b[b.size() / 2] ^= 0x5a; }},
        {"another format", [](std::string& b) { b[7] = 'X'; }},
        {"a longer tail", [](std::string& b) { b += "tail"; }},
        {"garbage", [](std::string& b) { b.assign(b.size(), '\x7f'); }},
    };
    ASSERT_TRUE(firstLoad().first);
    std::string good;
    {
        std::ifstream in(file(), std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    for (const Damage& d : damages) {
        std::string bytes = good;
        d.apply(bytes);
        std::ofstream(file(), std::ios::binary | std::ios::trunc) << bytes;
        EXPECT_EQ(firstLoad(), std::make_pair(true, std::size_t{1})) << d.what;
        EXPECT_EQ(firstLoad(), std::make_pair(true, std::size_t{0})) << d.what << ", rewritten";
    }
}

TEST_F(KeptBake, AFileOfOtherInputsIsNotTaken) {
    ASSERT_TRUE(firstLoad().first);
    const std::uint64_t key = engine::NavMeshCache::key(geometry(), params);
    std::filesystem::copy_file(file(), engine::NavBakeFile::path(dir, key + 1));
    EXPECT_FALSE(engine::NavBakeFile::read(dir, key + 1).has_value());
}

}  // namespace
