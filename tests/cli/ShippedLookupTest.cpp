// The lookup over the shipped library: every unit is still found by its full
// name, by its symbol and by its name in capitals or without the symbol, with
// the result it gave before symbols, aliases and readings came in. Those
// answers are kept in ShippedAnswersBefore.txt beside this file.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "cli/UnitLookup.h"
#include "convert/Calculate.h"

namespace quorvan::cli {
namespace {

std::string ResultOf(const Reading& r) {
    CalculationRequest req;
    req.input = "7";
    req.from = r.dimension->table.units[r.from];
    req.to = r.dimension->table.units[r.to];
    const CalculationOutcome o = ComputeCalculation(req, Separators{});
    return o.stage == CalculationStage::Shown ? o.display.text : "fault: " + o.display.fault;
}

struct Answer {
    std::string dimension, from, to, result;
};

std::vector<Answer> AnswersBefore() {
    std::ifstream file(QUORVAN_SHIPPED_ANSWERS, std::ios::binary);
    EXPECT_TRUE(file) << QUORVAN_SHIPPED_ANSWERS;
    std::vector<Answer> answers;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line.front() == '#') continue;
        std::istringstream fields(line);
        Answer a;
        std::getline(fields, a.dimension, '\t');
        std::getline(fields, a.from, '\t');
        std::getline(fields, a.to, '\t');
        std::getline(fields, a.result);
        EXPECT_FALSE(a.result.empty()) << "four fields: " << line;
        answers.push_back(a);
    }
    return answers;
}

// An answer of before is still the answer, or, where a name now also reads
// as another unit at the same step ("mil" is the Scandinavian mile's symbol
// and a name of the thou), one of the readings listed. A dimension kept apart
// is asked as --dimension asks it.
TEST(ShippedLookup, EveryAnswerOfBeforeIsKept) {
    const std::vector<Dimension> dims = LoadDimensions(DataPathsForFolder(QUORVAN_SHIPPED_DATA), Separators{}, std::nullopt);
    const std::vector<Alias> aliases = LoadAliases(DataPathsForFolder(QUORVAN_SHIPPED_DATA));
    ASSERT_GT(dims.size(), 40u);
    const Lookup all(dims, aliases);
    std::map<std::string, std::pair<std::vector<Dimension>, std::unique_ptr<Lookup>>> alone;
    const std::vector<Answer> answers = AnswersBefore();
    for (const Answer& before : answers) {
        const std::string query = "'" + before.from + "' to '" + before.to + "' (" + before.dimension + ")";
        const auto d = std::find_if(dims.begin(), dims.end(), [&](const Dimension& x) { return x.name == before.dimension; });
        if (d == dims.end()) {
            ADD_FAILURE() << query << ": the dimension is gone";
            continue;
        }
        const Lookup* lookup = &all;
        if (d->apart) {
            auto& [own, ownLookup] = alone[d->name];
            if (!ownLookup) {
                own = {*d};
                ownLookup = std::make_unique<Lookup>(own, aliases);
            }
            lookup = ownLookup.get();
        }
        Readings now;
        try {
            now = lookup->Find(before.from, before.to);
        } catch (const NameError& e) {
            ADD_FAILURE() << query << ": " << e.what();
            continue;
        }
        std::vector<ReadingValue> values;
        for (const Reading& r : now.readings) values.push_back(ConvertWithReading(r, 7, Separators{}));
        const bool answers = Answers(now, values);
        bool listed = false;
        for (const Reading& r : now.readings) {
            listed = listed || ResultOf(r) == before.result;
            if (answers)
                EXPECT_EQ(ResultOf(r), before.result) << query << " read in " << r.dimension->name << " as "
                                                      << r.dimension->table.units[r.from].name << " -> "
                                                      << r.dimension->table.units[r.to].name;
        }
        EXPECT_TRUE(listed) << query << ": " << before.result << " is no longer offered";
    }
    EXPECT_GT(answers.size(), 2000u);
}

}  // namespace
}  // namespace quorvan::cli
