#pragma once
// The yearly report. (Stand-in until the narration lands: no report is sent.)
namespace graft {

class YearlySummaryService {
 public:
  static void CreateYearlySummary(int completedYear);
};

}  // namespace graft
