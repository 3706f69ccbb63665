#include "engine/io/canonical_layout.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/io/json_reader.h"
#include "engine/io/validate.h"
#include "support/test_support.h"

namespace {

using nlohmann::json;

TEST(CanonicalLayoutTest, FixedKeyOrderShortValuesOnOneLineTheRestIndented) {
    const json scene = json::parse(R"({
        "objects": [ { "transform": { "position": [ 1, 2.5, 0 ] }, "children": [],
                       "components": [ { "fields": { "zeta": 1, "alpha": { "ref": "/A" } },
                                         "type": "Health" } ],
                       "name": "Quarry" } ],
        "name": "Level" })");
    EXPECT_EQ(engine::canonicalLayout(scene),
              "{\n"
              "  \"name\": \"Level\",\n"
              "  \"objects\": [\n"
              "    {\n"
              "      \"name\": \"Quarry\",\n"
              "      \"transform\": {\"position\": [1, 2.5, 0]},\n"
              "      \"components\": [\n"
              "        {\n"
              "          \"type\": \"Health\",\n"
              "          \"fields\": {\"alpha\": {\"ref\": \"/A\"}, \"zeta\": 1}\n"
              "        }\n"
              "      ],\n"
              "      \"children\": []\n"
              "    }\n"
              "  ]\n"
              "}\n");
}

TEST(CanonicalLayoutTest, EveryShippedFileKeepsItsContentAndFormatsToAFixedPoint) {
    const auto data = testing_support::dataDir();
    for (const std::string& file : engine::listDataFiles(data.string())) {
        std::vector<std::string> problems;
        const auto original = engine::JsonReader::readFile(data / file, problems);
        ASSERT_TRUE(original) << file << ": " << (problems.empty() ? "" : problems.front());
        const std::string once = engine::canonicalLayout(*original);
        const json reread = json::parse(once);
        EXPECT_EQ(reread, *original) << file;
        EXPECT_EQ(engine::canonicalLayout(reread), once) << file;
        std::istringstream lines(once);
        // Only one value too long for any line (a long text) may run past the column limit.
        for (std::string line; std::getline(lines, line);) {
            if (line.size() > 100) {
                EXPECT_EQ(line.find(", "), std::string::npos) << file << line;
            }
        }
    }
}

}  // namespace
