#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "scan/graph.h"

namespace karvo::scan {

/// The rules whose findings a scan gives, one for each kind of finding.
enum class RuleId : std::uint8_t {
  kExternalCall,
  kDynamicCall,
  kUnusedProcedure,
  kCallCycle,
  kDuplicateExternal,
  kIncludeNotFound,
  kIncludeCycle,
  kUnterminated,
  kNotText,
  kIncludeLimit,
};

inline constexpr std::size_t kRuleCount = 10;

/// A rule as the outputs describe it: its stable id (as the outputs give
/// Finding::rule, and as --disable names it), its level, and its texts for
/// SARIF and the README.
struct Rule {
  RuleId rule = RuleId::kExternalCall;
  std::string_view id;
  Level level = Level::kNote;
  /// One sentence: what the finding is.
  std::string_view shortDescription;
  /// What the finding tells and when it is given.
  std::string_view fullDescription;
  /// What to do about it.
  std::string_view help;
};

/// Every rule, in the order of RuleId.
const std::array<Rule, kRuleCount>& AllRules();

/// The rule of this id.
const Rule& RuleOf(RuleId rule);

/// The rule whose stable id this is (case matters); none for an unknown id.
std::optional<RuleId> FindRule(std::string_view id);

/// A finding of the rule, with the rule's id and level, at the place, about
/// the subject (the called or declared name, or the member).
Finding MakeFinding(RuleId rule, Location at, std::string message, std::string subject);

}  // namespace karvo::scan
