#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The dependency arrows of the source tree, read from its #include lines: every include
// that crosses an arrow the house plan forbids, one message each, "" when none does.
// Folders of tests and benchmarks are not looked at; a source folder the plan does not
// know is itself a finding.
std::vector<std::string> IncludeArrowViolations(const std::filesystem::path &root);
