/*
 * Checks that an object built in recycled memory carries nothing over from the one that held it
 * before, and that ObjectPool hands out separate, aligned blocks and reuses them. The first test
 * works through a World: it destroys an object with a component and a child, spawns a similar one,
 * and compares name, id, references, lists and life-cycle calls. The second calls the pool
 * directly; release is given the size again, the same one that was asked for.
 */
#include "engine/core/object_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace {

class Journal : public engine::Component {
  public:
    explicit Journal(std::vector<std::string>* lines) : lines_(lines) {}
    void awake() override { lines_->push_back(name() + ".awake"); }
    void onEnable() override { lines_->push_back(name() + ".onEnable"); }
    void start() override { lines_->push_back(name() + ".start"); }
    void update() override { lines_->push_back(name() + ".update"); }
    void onDestroy() override { lines_->push_back(name() + ".onDestroy"); }

  private:
    std::vector<std::string>* lines_;
};

// The child has no Journal, so only the root writes lines.
engine::GameObject& spawn(engine::Scene& scene, const std::string& name,
                          std::vector<std::string>& lines) {
    engine::GameObject& root = scene.createObject(name);
    root.addComponent<Journal>(&lines);
    scene.createObject(name + "Child", &root.transform());
    return root;
}

TEST(ObjectPoolTest, AnObjectMadeWhereADestroyedOneWasIsNewInEveryWay) {
    // Declared before the world, so it outlives the components that hold a pointer to it.
    std::vector<std::string> lines;
    engine::World world;
    engine::Scene& scene = world.scene();
    world.frame(1.f / 60.f);
    for (int round = 0; round < 3; ++round) {
        // Names too long to sit inside the string: the old one's storage is kept for the new.
        engine::GameObject& old = spawn(scene, "AnOldObjectWithAVeryLongName", lines);
        const std::uint32_t oldId = old.instanceId();
        engine::Ref<engine::GameObject> oldObject(old);
        engine::Ref<Journal> oldJournal(old.getComponent<Journal>());
        scene.destroy(old);
        // destroy is finished by running a frame; only then are the refs expected empty and the
        // memory free. Clearing the lines afterwards drops the old object's calls.
        world.frame(1.f / 60.f);
        lines.clear();

        // Same sizes as the one just destroyed, so its memory is what the pool hands out.
        engine::GameObject& fresh = spawn(scene, "NewWithALongName", lines);
        EXPECT_EQ(fresh.name, "NewWithALongName") << round;
        EXPECT_EQ(fresh.transform().getChild(0)->gameObject().name, "NewWithALongNameChild")
            << round;
        EXPECT_FALSE(oldObject) << round;
        EXPECT_FALSE(oldJournal) << round;
        // The new Journal may sit at the very address the old one had, so a comparison by address
        // alone could wrongly say they are the same.
        EXPECT_FALSE(oldJournal == fresh.getComponent<Journal>()) << round;
        EXPECT_NE(fresh.instanceId(), oldId) << round;
        // Its lists start empty: nothing of the old object's components or children is left.
        EXPECT_EQ(fresh.components().size(), 2u) << round;
        EXPECT_EQ(fresh.transform().childCount(), 1) << round;
        world.frame(1.f / 60.f);
        EXPECT_EQ(lines,
                  (std::vector<std::string>{"NewWithALongName.awake", "NewWithALongName.onEnable",
                                            "NewWithALongName.start", "NewWithALongName.update"}))
            << round;
        scene.destroy(fresh);
        world.frame(1.f / 60.f);
    }
}

TEST(ObjectPoolTest, BlocksTakenManyAtATimeAreSeparateAlignedAndComeBackAfterRelease) {
    // Several slabs' worth of each size: every block holds its own bytes, whatever its neighbours
    // do, and released blocks are what the next requests get.
    for (const std::size_t bytes : {std::size_t{1}, std::size_t{24}, std::size_t{200},
                                    std::size_t{2048}, std::size_t{5000}}) {
        SCOPED_TRACE(bytes);
        std::vector<unsigned char*> blocks;
        for (int i = 0; i < 200; ++i) {
            auto* b = static_cast<unsigned char*>(engine::ObjectPool::allocate(bytes));
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % alignof(std::max_align_t), 0u);
            // 200 blocks stay below 256, so each gets its own value. The check waits until all are
            // written, which lets a later block that overlaps an earlier one show.
            std::memset(b, i & 0xff, bytes);
            blocks.push_back(b);
        }
        for (std::size_t i = 0; i < blocks.size(); ++i)
            EXPECT_TRUE(std::all_of(blocks[i], blocks[i] + bytes,
                                    [i](unsigned char v) { return v == (i & 0xff); }))
                << "block " << i;
        for (unsigned char* b : blocks) engine::ObjectPool::release(b, bytes);
#if !defined(__SANITIZE_ADDRESS__)
        // Copied because blocks is overwritten below; membership is all that counts, not the order
        // they come back in.
        const std::set<unsigned char*> released(blocks.begin(), blocks.end());
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            auto* b = static_cast<unsigned char*>(engine::ObjectPool::allocate(bytes));
            // Reuse is demanded up to 2048 bytes; a block of 5000 may come from anywhere.
            if (bytes <= 2048) {
                EXPECT_TRUE(released.count(b)) << "block " << i;
            }
            blocks[i] = b;
        }
        for (unsigned char* b : blocks) engine::ObjectPool::release(b, bytes);
#endif
    }
}

}  // namespace
