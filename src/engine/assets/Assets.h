#pragma once
// The asset catalogue over the built-in assets folder.
//
// Every file under the assets folder is an asset: its primary key is its path relative to
// the folder with "/" separators ("countrydata/cuba.json"), its name is the file name
// without extension ("cuba"), and its label is the first folder of its path
// ("countrydata"). Markdown files are documentation, not assets. Templates are builder functions registered under a key with labels of
// their own. A key that arrives from outside (a save file) is only ever looked up among
// the catalogue's keys; it never becomes a path.
//
// Loads read whole files on the main thread; what was loaded once is cached for the
// process. A holder that only needs a texture while it lives acquires it through a
// TextureHandle instead: the catalogue keeps such a texture while some handle holds it and
// forgets it after the last release.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/Task.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"

namespace engine {

// A claim on one texture of the catalogue, released explicitly or when the handle goes.
// Move-only; a released or moved-from handle is not valid.
class TextureHandle {
 public:
  TextureHandle() = default;
  TextureHandle(const TextureHandle&) = delete;
  TextureHandle& operator=(const TextureHandle&) = delete;
  TextureHandle(TextureHandle&& other) noexcept;
  TextureHandle& operator=(TextureHandle&& other) noexcept;
  ~TextureHandle() { Release(); }

  // Not yet released (a failed load is valid until released, without a texture).
  bool IsValid() const { return valid_; }
  bool Succeeded() const { return valid_ && texture_ != nullptr; }
  const std::shared_ptr<Texture>& Result() const { return texture_; }
  const std::string& key() const { return key_; }
  void Release();

 private:
  friend class Assets;
  std::string key_;
  std::shared_ptr<Texture> texture_;
  bool valid_ = false;
};

struct AssetEntry {
  std::string key;    // primary key
  std::string name;   // file name without extension
  std::string label;  // first folder
  std::filesystem::path path;
};

class Assets {
 public:
  static void SetRoot(std::filesystem::path root);
  static std::filesystem::path Root();
  static std::string LoaderName() { return "Assets"; }
  // Forgets the file listing and caches (a new root, a test).
  static void Rescan();

  static std::vector<AssetEntry> List(std::string_view label);
  // Entries whose key starts with the prefix.
  static std::vector<AssetEntry> ListByPrefix(std::string_view keyPrefix);
  static const AssetEntry* Find(std::string_view key);
  static bool HasKey(std::string_view key);

  static std::optional<std::string> LoadText(std::string_view key);
  // Runs `step` over every text asset of the label in key order. A step that throws fails
  // the whole load with an error naming the asset; a label with no asset fails too.
  static Task<void> LoadTextAssetsAsync(std::string label,
                                        std::function<void(const AssetEntry&, const std::string&)> step);
  // RGBA8 from a PNG (or any format stb_image reads); null when missing or unreadable.
  static std::shared_ptr<Texture> LoadTexture(std::string_view key);
  static Task<std::shared_ptr<Texture>> LoadTextureAsync(std::string key);
  // A claim on the texture of `key`: one texture for all live claims of a key.
  static TextureHandle AcquireTexture(std::string_view key);
  static Task<TextureHandle> AcquireTextureAsync(std::string key);
  // Live claims on the texture of `key`.
  static int TextureClaims(std::string_view key);

  // Built-in text resources by path without extension ("Scenarios/Tutorial" reads
  // "Scenarios/Tutorial.json" or ".txt"); only paths the catalogue lists.
  static std::optional<std::string> LoadTextResource(std::string_view path);
  static std::vector<std::string> ListTextResources(std::string_view folder);

  static void RegisterTemplate(std::string key, std::vector<std::string> labels, Scene::TemplateBuilder builder);
  static std::vector<std::string> TemplateKeys(std::string_view label);
  static Task<std::vector<std::string>> LoadTemplateKeysAsync(std::string label);
};

}  // namespace engine
