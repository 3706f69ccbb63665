#include "engine/io/canonical_layout.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/io/json_reader.h"
#include "engine/io/validate.h"
#include "engine/reflect/type_builder.h"
#include "support/test_support.h"

namespace {

using nlohmann::json;

// Named apart from the other test types of this program: built with clang, type identities
// compare mangled names, which do not tell same-named types of two anonymous namespaces apart,
// so they would share one registration.
struct LayoutTally {
    int wanted = 0;
    std::string kind;
};

// Fields registered out of alphabetical order, one of them a list of records, so the layout
// shows it follows the registration.
class LayoutProbe : public engine::Component {
  public:
    float speed = 0.f;
    glm::vec3 offset{0.f};
    std::vector<LayoutTally> tallies;
    int armour = 0;
};

const engine::TypeRegistration<LayoutTally> tallyType(
    "LayoutTally", [](engine::TypeBuilder<LayoutTally>& t) {
        t.field<&LayoutTally::wanted>().field<&LayoutTally::kind>();
    });
const engine::TypeRegistration<LayoutProbe> probeType("LayoutProbe",
                                                      [](engine::TypeBuilder<LayoutProbe>& t) {
                                                          t.base<engine::Component>()
                                                              .field<&LayoutProbe::speed>()
                                                              .field<&LayoutProbe::offset>()
                                                              .field<&LayoutProbe::tallies>()
                                                              .field<&LayoutProbe::armour>();
                                                      });

TEST(CanonicalLayoutTest, KeysFollowTheFormatAndTheRegistrationUnknownOnesLastAlphabetically) {
    const json scene = json::parse(R"({
        "objects": [ {
            "children": [ { "name": "Arm", "active": false } ],
            "components": [ { "fields": { "zeta": 1, "armour": 2, "speed": 1.5,
                                          "tallies": [ { "kind": "Wood", "wanted": 10 } ] },
                              "type": "LayoutProbe" },
                            { "type": "LayoutProbe",
                              "fields": { "armour": 3, "offset": [0, 1, 0], "speed": 2 } } ],
            "transform": { "scale": [1, 1, 1], "position": [ 1, 2.5, 0 ] },
            "tag": "Weapon", "name": "Catapult", "prefab": "prefabs/catapult.json",
            "overrides": { "Arm:LayoutProbe": { "armour": 1, "speed": 4 } } } ],
        "name": "Level" })");
    // The first component lacks offset and the layout does not add it; zeta, which LayoutProbe
    // does not register, goes last. Override fields are ordered by the type after the colon in
    // their key, so speed stands before armour. On one line the first component would end at
    // column 132 and is broken up, while the second ends at column 93 and stays whole.
    EXPECT_EQ(
        engine::canonicalLayout(scene),
        "{\n"
        "  \"name\": \"Level\",\n"
        "  \"objects\": [\n"
        "    {\n"
        "      \"prefab\": \"prefabs/catapult.json\",\n"
        "      \"name\": \"Catapult\",\n"
        "      \"tag\": \"Weapon\",\n"
        "      \"transform\": { \"position\": [1, 2.5, 0], \"scale\": [1, 1, 1] },\n"
        "      \"overrides\": { \"Arm:LayoutProbe\": { \"speed\": 4, \"armour\": 1 } },\n"
        "      \"components\": [\n"
        "        {\n"
        "          \"type\": \"LayoutProbe\",\n"
        "          \"fields\": {\n"
        "            \"speed\": 1.5,\n"
        "            \"tallies\": [{ \"wanted\": 10, \"kind\": \"Wood\" }],\n"
        "            \"armour\": 2,\n"
        "            \"zeta\": 1\n"
        "          }\n"
        "        },\n"
        "        { \"type\": \"LayoutProbe\", \"fields\": { \"speed\": 2, \"offset\": [0, 1, 0], "
        "\"armour\": 3 } }\n"
        "      ],\n"
        "      \"children\": [{ \"name\": \"Arm\", \"active\": false }]\n"
        "    }\n"
        "  ]\n"
        "}\n");
}

TEST(CanonicalLayoutTest, AnAssetsFieldsFollowItsTypeAndAValueTooLongForALineBreaks) {
    // The text alone passes the limit of 120: 8 spaces, 8 characters for the key and 112 for the
    // quoted text make 128 columns. The lists and objects around it are broken open, but the text
    // itself is not split.
    const json asset = {{"fields",
                         {{"armour", 1},
                          {"speed", 2},
                          {"tallies", json::array({{{"kind", std::string(110, 'x')}}})}}},
                        {"type", "LayoutProbe"}};
    EXPECT_EQ(engine::canonicalLayout(asset),
              "{\n"
              "  \"type\": \"LayoutProbe\",\n"
              "  \"fields\": {\n"
              "    \"speed\": 2,\n"
              "    \"tallies\": [\n"
              "      {\n"
              "        \"kind\": \"" +
                  std::string(110, 'x') +
                  "\"\n"
                  "      }\n"
                  "    ],\n"
                  "    \"armour\": 1\n"
                  "  }\n"
                  "}\n");
}

TEST(CanonicalLayoutTest, EveryShippedFileKeepsItsContentAndFormatsToAFixedPoint) {
    const auto data = testing_support::dataDir();
    for (const std::string& file : engine::listDataFiles(data.string())) {
        std::vector<std::string> problems;
        const auto original = engine::JsonReader::readFile(data / file, problems);
        // The message tests for an empty list first, since front() on an empty vector is
        // undefined.
        ASSERT_TRUE(original) << file << ": " << (problems.empty() ? "" : problems.front());
        const std::string once = engine::canonicalLayout(*original);
        const json reread = json::parse(once);
        // Comparing parsed values ignores key order, so this fails only if content was lost or
        // changed.
        EXPECT_EQ(reread, *original) << file;
        // Formatting the formatted text must change nothing, or files would differ again after
        // each pass.
        EXPECT_EQ(engine::canonicalLayout(reread), once) << file;
        std::istringstream lines(once);
        // Only one value too long for any line (a long text) may run past the column limit.
        for (std::string line; std::getline(lines, line);) {
            // A ", " stands between values that share a line, so an overlong line without one
            // holds a single value that could not be broken further.
            if (line.size() > 120) {
                EXPECT_EQ(line.find(", "), std::string::npos) << file << line;
            }
        }
    }
}

// A file of lists nested hundreds deep (140 KB) would come out of a layout indented at every
// level some 70 MB long, which no reader takes; past a depth the values go on one line, so the
// layout stays about the size of the file, reads back the same and is its own layout again.
TEST(CanonicalLayoutTest, ValuesNestedDeepStayOnOneLine) {
    std::string text = "[";
    for (int i = 0; i < 140; ++i)
        text += (i ? "," : "") + std::string(500, '[') + "1" + std::string(500, ']');
    text += "]";
    const json deep = json::parse(text);
    const std::string layout = engine::canonicalLayout(deep);
    EXPECT_LT(layout.size(), 3 * text.size());
    EXPECT_EQ(json::parse(layout), deep);
    EXPECT_EQ(engine::canonicalLayout(json::parse(layout)), layout);
}

}  // namespace
