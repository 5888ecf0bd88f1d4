/*
 * Materials, the shaders they draw with and the property values they hold. Property names are
 * interned to integer ids, and both a shader's declared defaults and a material's own values are
 * keyed by those ids. Reading a property looks at the material's own values first and then at the
 * shader's default. The built-in shaders are made once, on first use, and named materials sit in a
 * separate table that lasts as long as the process.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <unordered_map>

namespace engine {
namespace {

// An id is the index of its name in `names`, and `ids` maps the other way. Entries are only ever
// added, so an id keeps its meaning; the mutex guards both containers, which must grow together.
struct PropertyNames {
  std::mutex mutex;
  std::unordered_map<std::string, int> ids;
  std::vector<std::string> names;
};
// Interned for the process: ids are cached by callers ("looked up once").
PropertyNames& Names() {
  static PropertyNames& n = *new PropertyNames;
  return n;
}

// A float property lives in the x of a vector, which is where the float getters read it.
glm::vec4 V(float x) { return {x, 0, 0, 0}; }

// Builds the fixed set of shaders. Lit must stay first, as Shader::Get falls back to the front of
// the list.
std::vector<std::shared_ptr<const Shader>> MakeShaders() {
  using P = Shader::Property;
  auto id = [](const char* n) { return ShaderProperty::Id(n); };
  const glm::vec4 white(1.0f), black(0, 0, 0, 1), zero(0.0f);
  std::vector<P> surface = {{id("_BaseColor"), PropertyType::Vector, white},
                            {id("_Color"), PropertyType::Vector, white},
                            {id("_BaseMap"), PropertyType::Texture, zero},
                            {id("_MainTex"), PropertyType::Texture, zero},
                            {id("_EmissionColor"), PropertyType::Vector, black},
                            {id("_Surface"), PropertyType::Float, V(0)},
                            {id("_ZWrite"), PropertyType::Float, V(1)}};
  // Starts as a copy of the surface properties, so a material switched between these shaders finds
  // the same base properties declared.
  std::vector<P> flow = surface;
  for (P p : std::vector<P>{{id("_FlowColor"), PropertyType::Vector, white},
                            {id("_FlowDirection"), PropertyType::Float, V(1)},
                            {id("_FlowSpeed"), PropertyType::Float, V(1)},
                            {id("_FlowFrequency"), PropertyType::Float, V(1)},
                            {id("_FlowWidth"), PropertyType::Float, V(0.1f)},
                            {id("_FlowIntensity"), PropertyType::Float, V(1)},
                            {id("_ObjectFlowAxis"), PropertyType::Vector, {1, 0, 0, 0}},
                            {id("_UseWorldFlowAxis"), PropertyType::Float, V(0)},
                            {id("_WorldFlowAxis"), PropertyType::Vector, zero},
                            {id("_WorldFlowScale"), PropertyType::Float, V(1)},
                            {id("_FlowOffset"), PropertyType::Float, V(0)}})
    flow.push_back(p);
  std::vector<P> blend = surface;
  blend.push_back({id("_TextureA"), PropertyType::Texture, zero});
  blend.push_back({id("_TextureB"), PropertyType::Texture, zero});
  blend.push_back({id("_Blend"), PropertyType::Float, V(0)});
  // Unlike the surface set, these default to _Surface 1 and _ZWrite 0, in step with the shader's
  // transparent flag.
  std::vector<P> particles = {{id("_BaseColor"), PropertyType::Vector, white},
                              {id("_BaseMap"), PropertyType::Texture, zero},
                              {id("_MainTex"), PropertyType::Texture, zero},
                              {id("_Surface"), PropertyType::Float, V(1)},
                              {id("_ZWrite"), PropertyType::Float, V(0)}};
  std::vector<P> decal = {{id("_BaseColor"), PropertyType::Vector, white},
                          {id("_BaseMap"), PropertyType::Texture, zero}};
  return {
      std::make_shared<Shader>("Lit", ShaderKind::Lit, surface, false),
      std::make_shared<Shader>("Unlit", ShaderKind::Unlit, surface, false),
      std::make_shared<Shader>("Flow", ShaderKind::Flow, flow, false),
      std::make_shared<Shader>("BlendTwo", ShaderKind::BlendTwo, blend, false),
      std::make_shared<Shader>("Particles/Unlit", ShaderKind::ParticlesUnlit, particles, true),
      std::make_shared<Shader>("Decal", ShaderKind::Decal, decal, true),
      std::make_shared<Shader>("UI/Halftone", ShaderKind::UIHalftone, std::vector<P>{}, true),
  };
}

const std::vector<std::shared_ptr<const Shader>>& Shaders() {
  static auto& s = *new std::vector<std::shared_ptr<const Shader>>(MakeShaders());
  return s;
}

// The transparent comparator std::less<> lets Find look up a string_view without building a
// string.
std::map<std::string, std::shared_ptr<Material>, std::less<>>& Materials() {
  static auto& m = *new std::map<std::string, std::shared_ptr<Material>, std::less<>>;
  return m;
}

}  // namespace

// The lock spans both the lookup and the insertion, so two threads asking for the same new name
// get one id. Ids count up from 0 in the order names are first asked for.
int ShaderProperty::Id(std::string_view name) {
  auto& n = Names();
  std::lock_guard lock(n.mutex);
  auto it = n.ids.find(std::string(name));
  if (it != n.ids.end()) return it->second;
  int id = static_cast<int>(n.names.size());
  n.names.emplace_back(name);
  n.ids.emplace(std::string(name), id);
  return id;
}

// An id that was never handed out, negative ones included, gives the empty string.
const std::string& ShaderProperty::Name(int id) {
  auto& n = Names();
  std::lock_guard lock(n.mutex);
  static const std::string none;
  return id >= 0 && id < static_cast<int>(n.names.size()) ? n.names[id] : none;
}

// --- PropertyBlock -----------------------------------------------------------------

const PropertyValue* PropertyBlock::Find(int id) const {
  // A linear search. The pointer returned is into the vector, so it holds only until a value is
  // added.
  for (auto& v : values_)
    if (v.id == id) return &v;
  return nullptr;
}

// Finds or appends the entry for an id, so a block holds at most one per id. Reuse changes the
// type but clears nothing: the setter overwrites either the vector or the texture, and the other
// keeps what it had.
PropertyValue& PropertyBlock::Slot(int id, PropertyType type) {
  for (auto& v : values_)
    if (v.id == id) {
      v.type = type;
      return v;
    }
  values_.push_back({id, type, glm::vec4(0.0f), nullptr});
  return values_.back();
}

void PropertyBlock::SetFloat(int id, float value) { Slot(id, PropertyType::Float).vector = {value, 0, 0, 0}; }
void PropertyBlock::SetVector(int id, const glm::vec4& value) { Slot(id, PropertyType::Vector).vector = value; }
void PropertyBlock::SetTexture(int id, std::shared_ptr<Texture> texture) {
  Slot(id, PropertyType::Texture).texture = std::move(texture);
}
// The stored type is not checked: asked for a vector property, this gives its x. An unset id reads
// as 0, since a block knows no shader defaults.
float PropertyBlock::GetFloat(int id) const {
  auto* v = Find(id);
  return v ? v->vector.x : 0.0f;
}
glm::vec4 PropertyBlock::GetVector(int id) const {
  auto* v = Find(id);
  return v ? v->vector : glm::vec4(0.0f);
}
std::shared_ptr<Texture> PropertyBlock::GetTexture(int id) const {
  auto* v = Find(id);
  return v ? v->texture : nullptr;
}

// --- Shader --------------------------------------------------------------------------

Shader::Shader(std::string name, ShaderKind kind, std::vector<Property> properties, bool transparent)
    : name_(std::move(name)), kind_(kind), properties_(std::move(properties)), transparentByDefault_(transparent) {}

// The name must match exactly, case included; an unknown one gives null, whereas Get always
// returns a shader.
std::shared_ptr<const Shader> Shader::Find(std::string_view name) {
  for (auto& s : Shaders())
    if (s->name() == name) return s;
  return nullptr;
}

std::shared_ptr<const Shader> Shader::Get(ShaderKind kind) {
  for (auto& s : Shaders())
    if (s->kind() == kind) return s;
  return Shaders().front();
}

bool Shader::HasProperty(int id) const {
  return std::any_of(properties_.begin(), properties_.end(), [id](const Property& p) { return p.id == id; });
}

// A property the shader does not declare reads as zero, the same as one declared with a zero
// default.
glm::vec4 Shader::DefaultVector(int id) const {
  for (auto& p : properties_)
    if (p.id == id) return p.defaultValue;
  return glm::vec4(0.0f);
}

// --- Material --------------------------------------------------------------------------

Material::Material(std::shared_ptr<const Shader> shader, std::string name)
    : name_(std::move(name)), shader_(shader ? std::move(shader) : Shader::Get(ShaderKind::Lit)) {
  // Asks the member, as the parameter may have been moved from or null, in which case Lit was
  // taken.
  if (shader_->transparentByDefault()) SetTransparent(true);
}

std::shared_ptr<Material> Material::Clone(std::string name) const {
  auto m = std::make_shared<Material>(*this);
  // With no name given, a clone of "Stone" is called "Stone (Instance)". The clone is not entered
  // in the table that Material::Find searches.
  m->name_ = name.empty() ? name_ + " (Instance)" : std::move(name);
  return m;
}

void Material::SetShader(std::shared_ptr<const Shader> shader) {
  // Null is ignored, which keeps shader_ non-null as the getters need. The queue, depth writing
  // and values already set stay as they were, even if the new shader is transparent by default.
  if (shader) shader_ = std::move(shader);
}

float Material::GetFloat(int id) const {
  // A value set on the material wins even if the shader does not declare it. Unset, _FlowWidth
  // reads 0.1 with the Flow shader and 0 with Lit.
  if (auto* v = values_.Find(id)) return v->vector.x;
  return shader_->DefaultVector(id).x;
}

glm::vec4 Material::GetVector(int id) const {
  if (auto* v = values_.Find(id)) return v->vector;
  return shader_->DefaultVector(id);
}

// Queue and depth writing change together; the _Surface and _ZWrite property values are not
// touched.
void Material::SetTransparent(bool on) {
  renderQueue = on ? render_queue::kTransparent : render_queue::kOpaque;
  zWrite = !on;
}

void Material::EnableKeyword(std::string keyword) {
  // Keeps the list free of duplicates, so enabling twice still takes only one disable.
  if (!IsKeywordEnabled(keyword)) keywords_.push_back(std::move(keyword));
}
void Material::DisableKeyword(std::string_view keyword) {
  std::erase_if(keywords_, [&](const std::string& k) { return k == keyword; });
}
bool Material::IsKeywordEnabled(std::string_view keyword) const {
  return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

void Material::Register(std::string name, std::shared_ptr<Material> material) {
  // A name already in use is rebound to the new material; holders of the old one keep it.
  Materials()[std::move(name)] = std::move(material);
}

std::shared_ptr<Material> Material::Find(std::string_view name) {
  auto& m = Materials();
  auto it = m.find(name);
  return it == m.end() ? nullptr : it->second;
}

// One instance shared by every caller, so a change made to it shows wherever it is used; Clone it
// to vary it.
const std::shared_ptr<Material>& Material::Default() {
  static auto& m = *new std::shared_ptr<Material>(std::make_shared<Material>(Shader::Get(ShaderKind::Lit), "Default"));
  return m;
}

}  // namespace engine
