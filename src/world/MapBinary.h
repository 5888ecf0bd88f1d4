#pragma once
// The compact form of the generated map (assets/map/world.bin), written by tools/mapgen beside
// world.json with the same content: little-endian float and index arrays behind a small
// header, so that reading is a few copies rather than a parse of every number. The layout is
// described where the generator writes it (tools/mapgen/lib/binary.mjs).
//
// The reader checks what the JSON reader checks (supported format, plain and unique names,
// known kinds, finite coordinates, unit rotations, whole triangles, indices inside their
// mesh) and that every count fits the bytes that are left, so a damaged or foreign file is
// refused with a reason, never read past its end.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "world/MapAsset.h"

namespace graft {

std::optional<MapAsset> ParseMapBinary(std::string_view bytes, std::string* error);
std::optional<MapAsset> LoadMapBinary(const std::filesystem::path& path, std::string* error);

// The objects' coarser levels, which only drawing needs, from their own file beside it
// (assets/map/world-levels.bin, same layout notes): given to the objects of `asset`, which
// must be the map they were made for, object by object and name by name. False, with `error`
// saying why and `asset` left without levels, when the file is damaged or made for another map.
bool ParseMapLevels(std::string_view bytes, MapAsset& asset, std::string* error);
bool LoadMapLevels(const std::filesystem::path& path, MapAsset& asset, std::string* error);

}  // namespace graft
