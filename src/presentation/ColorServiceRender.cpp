// Renderer colours and fades of ColorService.
#include <algorithm>
#include <exception>
#include <string>

#include "engine/async/Cancellation.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "presentation/ColorService.h"

namespace graft {
namespace {

using engine::Handle;
using engine::Renderer;
using Color = ColorService::Color;

// Does not clamp t; the fades do that before they call.
Color Blend(const Color& a, const Color& b, float t) { return a + (b - a) * t; }
float Blend(float a, float b, float t) { return a + (b - a) * t; }

// Needs a live renderer, which callers check first. A null colour pointer leaves that property as
// the block already had it.
void Write(Renderer* renderer, const Color* base, const Color* emission) {
  engine::PropertyBlock block;
  renderer->GetPropertyBlock(block);
  if (base) block.SetColor(ColorService::BaseColorId(), engine::Color(*base));
  if (emission) block.SetColor(ColorService::EmissionColorId(), engine::Color(*emission));
  renderer->SetPropertyBlock(block);
}

// Takes the name as text because the renderer may be gone by the time a fade fails.
void LogFadeFailure(const std::exception& e, const char* what, const std::string& name) {
  engine::Log::Error(e.what());
  engine::Log::Error(std::string(what) + name);
}

}  // namespace

int ColorService::BaseColorId() {
  // Looked up on the first call and kept, so per-frame fades do not repeat the search by name.
  static const int id = engine::ShaderProperty::Id("_BaseColor");
  return id;
}

int ColorService::EmissionColorId() {
  static const int id = engine::ShaderProperty::Id("_EmissionColor");
  return id;
}

void ColorService::SetColor(Renderer* renderer, const Color& colour) {
  // Writes the base colour only; an emission set earlier stays.
  if (renderer) Write(renderer, &colour, nullptr);
}

void ColorService::ApplyColor(Renderer* renderer, const Color& baseColor, const Color& emissionColor) {
  if (renderer) Write(renderer, &baseColor, &emissionColor);
}

void ColorService::SetEmissionAndBase(Renderer* renderer, const Color& colour, float intensity) {
  if (!renderer) return;
  const Color base = colour * intensity;
  // With a channel of 0.5 and intensity 2 the base becomes 1.0 and the emission 0.2. Alpha is
  // scaled along with the other channels.
  const Color emission = colour * intensity * EmissionMultiplier;
  Write(renderer, &base, &emission);
}

void ColorService::ApplyBorderVisual(Renderer* renderer, const BorderVisual& visual) {
  if (!renderer) return;
  const Color base = visual.BaseColor * visual.Intensity;
  // EmissionMultiplier is not applied here, since a border look brings its own emission colour.
  const Color emission = visual.EmissionColor * visual.Intensity;
  Write(renderer, &base, &emission);
}

engine::Task<void> ColorService::StartFade(Renderer* renderer, float duration, Color fromColor, Color toColor) {
  if (!renderer) co_return;
  // The raw pointer may dangle after any wait, so from here on the renderer is reached through the
  // handle, and the name is copied while it can still be read.
  Handle<Renderer> target(renderer);
  const std::string name = renderer->gameObject()->name();
  try {
    float t = 0;
    while (true) {
      // Tested on every pass because the renderer may have been destroyed during the last wait.
      if (!target) co_return;
      // A fade of no length ends on its first frame.
      t = duration > 0 ? t + static_cast<float>(engine::Time::unscaledDeltaTime()) / duration : 1.0f;
      const Color now = Blend(fromColor, toColor, std::clamp(t, 0.0f, 1.0f));
      // Time is added before the write, so the first look is already one step in: a duration of 2
      // with frames of 0.5 writes 0.25, 0.5, 0.75 and 1. The task finishes one frame after the
      // last write.
      Write(target.get(), &now, nullptr);
      co_await engine::NextFrame();
      if (t >= 1) break;
    }
  } catch (const engine::OperationCanceled&) {
    // Passes cancellation on to whoever awaits the fade instead of logging it as an error.
    throw;
  } catch (const std::exception& e) {
    LogFadeFailure(e, "StartFadeAsync failed for renderer: ", name);
  }
}

engine::Task<void> ColorService::StartFadeWithEmission(Renderer* renderer, float duration, Color fromColor,
                                                       Color toColor, float fromIntensity, float toIntensity) {
  if (!renderer) co_return;
  Handle<Renderer> target(renderer);
  const std::string name = renderer->gameObject()->name();
  try {
    float elapsed = 0;
    // A duration of zero or less skips the loop, which also avoids the division, and the end look
    // is written without waiting a frame.
    while (elapsed < duration) {
      if (!target) co_return;
      elapsed += static_cast<float>(engine::Time::deltaTime());
      const float k = std::clamp(elapsed / duration, 0.0f, 1.0f);
      // Colour and intensity are blended separately and then multiplied. Halfway from colour 0 to
      // 1 and intensity 1 to 3 this gives 0.5 × 2 = 1.0, where blending the products would give
      // 1.5.
      const Color base = Blend(fromColor, toColor, k) * Blend(fromIntensity, toIntensity, k);
      const Color emission = base * EmissionMultiplier;
      Write(target.get(), &base, &emission);
      co_await engine::NextFrame();
    }
    if (target) {
      const Color base = toColor * toIntensity;
      const Color emission = base * EmissionMultiplier;
      Write(target.get(), &base, &emission);
    }
  } catch (const engine::OperationCanceled&) {
    throw;
  } catch (const std::exception& e) {
    LogFadeFailure(e, "StartFadeWithEmissionAsync failed for renderer: ", name);
  }
}

engine::Task<void> ColorService::StartBorderVisualFade(Renderer* renderer, float duration, BorderVisual from,
                                                       BorderVisual to, std::function<bool()> isCurrent) {
  if (!renderer) co_return;
  Handle<Renderer> target(renderer);
  const std::string name = renderer->gameObject()->name();
  try {
    // Without an isCurrent callback only the loss of the renderer ends the fade early. The
    // renderer is tested first, so the callback is not asked once it is gone.
    auto superseded = [&] { return !target || (isCurrent && !isCurrent()); };
    float elapsed = 0;
    while (elapsed < duration) {
      if (superseded()) co_return;
      elapsed += static_cast<float>(engine::Time::deltaTime());
      const float k = std::clamp(elapsed / duration, 0.0f, 1.0f);
      // From DemocraticBorder to LostBorder, halfway gives (0.5 + 0.65) / 2 = 0.575, which scales
      // both blended colours.
      const float intensity = Blend(from.Intensity, to.Intensity, k);
      const Color base = Blend(from.BaseColor, to.BaseColor, k) * intensity;
      const Color emission = Blend(from.EmissionColor, to.EmissionColor, k) * intensity;
      Write(target.get(), &base, &emission);
      co_await engine::NextFrame();
    }
    // A newer fade may have begun during the last wait; without this second test the old one would
    // write its end look over it.
    if (superseded()) co_return;
    ApplyBorderVisual(target.get(), to);
  } catch (const engine::OperationCanceled&) {
    throw;
  } catch (const std::exception& e) {
    LogFadeFailure(e, "StartBorderVisualFadeAsync failed for renderer: ", name);
  }
}

}  // namespace graft
