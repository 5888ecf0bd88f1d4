#pragma once
// Shaders, materials and per-renderer property blocks, all addressed by property name
// ("_BaseColor", "_EmissionColor", "_FlowColor", "_TextureA", ...). Names are interned
// once into small integer ids (ShaderProperty::Id) so hot paths compare integers.
//
// Precedence when drawing: a renderer's property block value, else its material's value,
// else the shader's default. Shaders are the renderer's fixed set of built-in programs;
// Shader::Find gives them by name. Materials are shared by default (every renderer that
// names the same material sees a change to it); a renderer's own instance is a copy.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace engine {

class ShaderProperty {
 public:
  // The id of a property name; the same name always gives the same id in a process.
  static int Id(std::string_view name);
  static const std::string& Name(int id);
};

enum class PropertyType : std::uint8_t { Float, Vector, Texture };

struct PropertyValue {
  int id = -1;
  PropertyType type = PropertyType::Float;
  glm::vec4 vector{0.0f};  // a float lives in .x
  std::shared_ptr<Texture> texture;
};

// A small set of property values. Used as a renderer's property block and as a material's
// own values. Colours and vectors share one type (four floats).
class PropertyBlock {
 public:
  void SetFloat(int id, float value);
  void SetVector(int id, const glm::vec4& value);
  void SetColor(int id, const Color& value) { SetVector(id, value.vec()); }
  void SetTexture(int id, std::shared_ptr<Texture> texture);
  void SetFloat(std::string_view name, float v) { SetFloat(ShaderProperty::Id(name), v); }
  void SetVector(std::string_view name, const glm::vec4& v) { SetVector(ShaderProperty::Id(name), v); }
  void SetColor(std::string_view name, const Color& v) { SetColor(ShaderProperty::Id(name), v); }
  void SetTexture(std::string_view name, std::shared_ptr<Texture> t) {
    SetTexture(ShaderProperty::Id(name), std::move(t));
  }

  // Missing values read as 0, (0,0,0,0), clear and null.
  float GetFloat(int id) const;
  glm::vec4 GetVector(int id) const;
  Color GetColor(int id) const { return Color(GetVector(id)); }
  std::shared_ptr<Texture> GetTexture(int id) const;
  float GetFloat(std::string_view name) const { return GetFloat(ShaderProperty::Id(name)); }
  glm::vec4 GetVector(std::string_view name) const { return GetVector(ShaderProperty::Id(name)); }
  Color GetColor(std::string_view name) const { return GetColor(ShaderProperty::Id(name)); }
  std::shared_ptr<Texture> GetTexture(std::string_view name) const { return GetTexture(ShaderProperty::Id(name)); }

  bool Has(int id) const { return Find(id) != nullptr; }
  bool Has(std::string_view name) const { return Has(ShaderProperty::Id(name)); }
  const PropertyValue* Find(int id) const;
  bool empty() const { return values_.empty(); }
  void Clear() { values_.clear(); }
  const std::vector<PropertyValue>& values() const { return values_; }

 private:
  PropertyValue& Slot(int id, PropertyType type);
  std::vector<PropertyValue> values_;
};

// The renderer's built-in programs. Each has a name for Shader::Find and a list of the
// properties it reads, with defaults.
enum class ShaderKind : std::uint8_t {
  Lit,             // "Lit": _BaseColor, _BaseMap, _EmissionColor; sun light, ambient, cookie
  Unlit,           // "Unlit": _BaseColor, _BaseMap, _EmissionColor
  Flow,            // "Flow": lit, plus rings running along an axis (_Flow*, pipes)
  BlendTwo,        // "BlendTwo": _TextureA and _TextureB mixed by _Blend, tinted by _BaseColor, lit
  ParticlesUnlit,  // "Particles/Unlit": _BaseMap (or _MainTex) times the particle colour
  Decal,           // "Decal": _BaseMap projected, times _BaseColor, faded by the projector
  UIHalftone,      // "UI/Halftone": an interface image printed as grey newspaper dots
};

class Shader {
 public:
  struct Property {
    int id;
    PropertyType type;
    glm::vec4 defaultValue;
  };

  // "Lit", "Unlit", "Flow", "BlendTwo", "Particles/Unlit", "Decal", "UI/Halftone"; null for
  // other names.
  static std::shared_ptr<const Shader> Find(std::string_view name);
  static std::shared_ptr<const Shader> Get(ShaderKind kind);

  const std::string& name() const { return name_; }
  ShaderKind kind() const { return kind_; }
  bool HasProperty(int id) const;
  bool HasProperty(std::string_view name) const { return HasProperty(ShaderProperty::Id(name)); }
  const std::vector<Property>& properties() const { return properties_; }
  glm::vec4 DefaultVector(int id) const;
  bool transparentByDefault() const { return transparentByDefault_; }

  Shader(std::string name, ShaderKind kind, std::vector<Property> properties, bool transparent);

 private:
  std::string name_;
  ShaderKind kind_;
  std::vector<Property> properties_;
  bool transparentByDefault_;
};

namespace render_queue {
constexpr int kOpaque = 2000;
constexpr int kTransparent = 3000;  // at and above: drawn after opaque, back to front, blended
}

class Material {
 public:
  explicit Material(std::shared_ptr<const Shader> shader, std::string name = {});
  // A copy with its own values (a renderer's instance, or a variant of a shared material).
  std::shared_ptr<Material> Clone(std::string name = {}) const;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::shared_ptr<const Shader>& shader() const { return shader_; }
  void SetShader(std::shared_ptr<const Shader> shader);
  bool HasProperty(std::string_view name) const { return shader_->HasProperty(name); }
  bool HasProperty(int id) const { return shader_->HasProperty(id); }

  void SetFloat(std::string_view name, float v) { values_.SetFloat(name, v); }
  void SetVector(std::string_view name, const glm::vec4& v) { values_.SetVector(name, v); }
  void SetColor(std::string_view name, const Color& v) { values_.SetColor(name, v); }
  void SetTexture(std::string_view name, std::shared_ptr<Texture> t) { values_.SetTexture(name, std::move(t)); }
  void SetFloat(int id, float v) { values_.SetFloat(id, v); }
  void SetVector(int id, const glm::vec4& v) { values_.SetVector(id, v); }
  void SetColor(int id, const Color& v) { values_.SetColor(id, v); }
  void SetTexture(int id, std::shared_ptr<Texture> t) { values_.SetTexture(id, std::move(t)); }
  // The material's own value, else the shader's default.
  float GetFloat(int id) const;
  glm::vec4 GetVector(int id) const;
  Color GetColor(int id) const { return Color(GetVector(id)); }
  std::shared_ptr<Texture> GetTexture(int id) const { return values_.GetTexture(id); }
  float GetFloat(std::string_view name) const { return GetFloat(ShaderProperty::Id(name)); }
  glm::vec4 GetVector(std::string_view name) const { return GetVector(ShaderProperty::Id(name)); }
  Color GetColor(std::string_view name) const { return GetColor(ShaderProperty::Id(name)); }
  std::shared_ptr<Texture> GetTexture(std::string_view name) const { return GetTexture(ShaderProperty::Id(name)); }
  const PropertyBlock& values() const { return values_; }

  // Queue below render_queue::kTransparent: opaque; at or above: blended, back to front.
  int renderQueue = render_queue::kOpaque;
  bool zWrite = true;
  bool twoSided = false;
  bool transparent() const { return renderQueue >= render_queue::kTransparent; }
  void SetTransparent(bool on);  // queue 3000 and no depth writes, or back to opaque
  void EnableKeyword(std::string keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;

  // Materials by name ("Materials/HQPipeGold"). Register replaces an existing entry.
  static void Register(std::string name, std::shared_ptr<Material> material);
  static std::shared_ptr<Material> Find(std::string_view name);
  // The material renderers use when none is set: "Lit", white.
  static const std::shared_ptr<Material>& Default();

 private:
  std::string name_;
  std::shared_ptr<const Shader> shader_;
  PropertyBlock values_;
  std::vector<std::string> keywords_;
};

}  // namespace engine
