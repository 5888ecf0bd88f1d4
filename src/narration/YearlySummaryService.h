#pragma once
// The yearly report: at each new year one leader writes about the year that ended. A
// corrupted leader (usually) praises the countries the player bought out of LOST that
// year; the most suspicious democrat (about half the time when both kinds exist) warns
// about them. The key holds the year, so each year's report shows once.
#include <string>
#include <vector>

namespace graft {

class WorldLeader;

class YearlySummaryService {
 public:
  static constexpr int MaxMentionedCountries = 7;

  static void CreateYearlySummary(int completedYear);
  static WorldLeader* PickSpeaker();
  // The year's bought countries still corrupted, coloured, in log order, without repeats.
  static std::vector<std::string> GetCorruptedCountriesForYear(int year);
  static void CreateCorruptedSummary(WorldLeader* speaker, int year, const std::vector<std::string>& countries);
  static void CreateDemocraticSummary(WorldLeader* speaker, int year, const std::vector<std::string>& countries);
  static bool IsValidCorruptedSpeaker(WorldLeader* leader);
  static bool IsValidSuspiciousDemocraticSpeaker(WorldLeader* leader);
  static bool IsCurrentlyCorrupted(const std::string& countryFormatName);
  static std::string GetColoredCountryName(const std::string& countryFormatName);
  // "" for none; up to seven named; the number (coloured, bold) + " countries" from eight.
  static std::string FormatCorruptedCountrySummary(const std::vector<std::string>& names);
  static std::string FormatCountryList(const std::vector<std::string>& names);
  static std::string GetWorldStatusSummary(const std::string& alertLevel);
  static std::string Pick(const std::vector<std::string>& options);
};

}  // namespace graft
