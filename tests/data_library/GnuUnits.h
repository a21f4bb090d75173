// A thin driver for GNU units (the `units` command of the Debian package
// "units"), the independent reference for the shipped unit factors.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quorvan::test {

struct GnuQuery {
    std::string have;  // expression of the value, e.g. "(2.5) (ft)"
    std::string want;  // expression of the unit to convert it to, e.g. "m"
};

// Whether the command can be run at all.
bool GnuUnitsAvailable();

// Runs all queries in one process. Each result is the converted number, or
// nothing when GNU units could not answer that query; `raw` receives what
// GNU units wrote for that query (for failure messages).
std::vector<std::optional<double>> RunGnuUnits(const std::vector<GnuQuery>& queries,
                                               std::vector<std::string>* raw = nullptr);

}  // namespace quorvan::test
