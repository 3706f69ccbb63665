#include "engine/physics/object_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>

namespace {

// Keys come and go at random in a table that starts small, so that probes run into each other,
// erasures shift entries back across the end of the table and it grows several times; after
// every change each key ever used is looked up and compared with a plain map.
TEST(ObjectTableTest, AgreesWithAPlainMapThroughInsertsErasesAndGrowth) {
    std::mt19937 random(7);
    std::vector<std::uintptr_t> store(400);  // addresses as objects have them: aligned, close
    auto key = [&](std::size_t i) { return static_cast<const void*>(&store[i]); };
    engine::ObjectTable table(4);
    std::map<const void*, int> plain;
    for (int round = 0; round < 4000; ++round) {
        const std::size_t i = random() % (round < 2000 ? store.size() : 60);
        if (plain.count(key(i))) {
            table.erase(key(i));
            plain.erase(key(i));
        } else {
            table.insert(key(i), round);
            plain[key(i)] = round;
        }
        ASSERT_EQ(table.size(), plain.size());
        for (std::size_t k = 0; k < store.size(); ++k) {
            const auto it = plain.find(key(k));
            ASSERT_EQ(table.find(key(k)), it == plain.end() ? -1 : it->second)
                << "round " << round << ", key " << k;
        }
    }
    const std::uintptr_t elsewhere = 0;
    table.erase(&elsewhere);  // erasing what is not there changes nothing
    EXPECT_EQ(table.size(), plain.size());
    EXPECT_EQ(table.find(&elsewhere), -1);
}

}  // namespace
