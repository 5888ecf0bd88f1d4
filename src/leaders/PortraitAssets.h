#pragma once
// How the portrait subsystem reaches the asset loader: a listing of texture locations
// under a key or the label "portraitpart", and a texture load by key. Tests install a
// loader of their own (held completions, failures, counters).
//
// The built-in loader knows only the images of the label: a key names one when it is the
// image's primary key ("portraitpart/frame--prison--1.png"), its file name
// ("frame--prison--1.png") or its name without extension ("frame--prison--1"). Anything
// else, a path from an edited save included, lists nothing and loads nothing; no key
// ever becomes a file path.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/render/Texture.h"

namespace graft {

struct PortraitAssetLoader {
  // The primary keys listed, or none for a failed listing; an error ends the task.
  std::function<engine::Task<std::optional<std::vector<std::string>>>(std::string keyOrLabel)> listTextureLocations;
  // The texture, or none when the load failed; an error ends the task.
  std::function<engine::Task<std::shared_ptr<engine::Texture>>(std::string key)> loadTexture;
};

class PortraitAssets {
 public:
  static constexpr const char* kLabel = "portraitpart";
  // Empty functions fall back to the built-in loader.
  static void SetLoader(PortraitAssetLoader loader);
  static engine::Task<std::optional<std::vector<std::string>>> ListTextureLocations(std::string keyOrLabel);
  static engine::Task<std::shared_ptr<engine::Texture>> LoadTexture(std::string key);
};

}  // namespace graft
