#include "board/clear_effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/image.h"
#include "engine/node.h"
#include "session/reduce_motion.h"

namespace tenfold {
namespace {

// A line holds at most this many sweeping bands at once: every row and column of one drop.
constexpr int kSweeps = 20;
// The band's length along its line, and how much of the line's ends it overshoots.
constexpr float kBandLength = 300;
// Sparks fly out at this speed (canvas units per second) and fall under this pull.
constexpr float kSpeedMin = 260, kSpeedMax = 620;
constexpr float kGravity = 1500;
constexpr float kSparkMin = 14, kSparkMax = 26;

float EaseOutQuad(float t) {
    return 1 - (1 - t) * (1 - t);
}

}  // namespace

void ClearEffects::Awake() {
    engine::Node& root = GetNode();
    for (int i = 0; i < kSweeps; ++i) {
        engine::Node& band = root.AddChild("Sweep");
        band.transform.size = {kBandLength, lineThickness * 1.25f};
        auto& image = band.AddComponent<engine::Image>();
        image.sprite = sweepSprite;
        image.raycastTarget = false;
        band.SetActive(false);
        _sweeps.push_back(&band);
    }
    // The sparks' parent is hidden while none lives, so an idle board walks none of them.
    _particles = &root.AddChild("Particles");
    _pool.resize(kParticles);
    for (Particle& p : _pool) {
        p.node = &_particles->AddChild("Spark");
        p.image = &p.node->AddComponent<engine::Image>();
        p.image->sprite = particleSprite;
        p.image->raycastTarget = false;
        p.node->SetActive(false);
    }
    _particles->SetActive(false);
}

float ClearEffects::NextUnit() {
    // xorshift32: cheap, and the sparks never draw from the dealing's generator.
    _seed ^= _seed << 13;
    _seed ^= _seed >> 17;
    _seed ^= _seed << 5;
    return static_cast<float>(_seed >> 8) / static_cast<float>(1u << 24);
}

void ClearEffects::OnLinesCleared(const std::vector<std::array<engine::Vec2, 10>>& lines,
                                  engine::Color color) {
    if (lines.empty()) return;
    for (const auto& line : lines) Sweep(line.front(), line.back(), color);
    if (ReduceMotion()) return;
    const int cells = static_cast<int>(lines.size() * 10);
    const int perCell = std::clamp(kParticles / cells, 2, kParticlesPerCell);
    for (const auto& line : lines)
        for (engine::Vec2 cell : line) Burst(cell, color, perCell);
    if (static_cast<int>(lines.size()) >= kShakeLines && board) {
        if (_shakeLeft <= 0) _boardRest = board->transform.localPosition;
        _shakeLeft = kShakeSeconds;
    }
}

void ClearEffects::Sweep(engine::Vec2 from, engine::Vec2 to, engine::Color color) {
    auto free = std::find_if(_sweeps.begin(), _sweeps.end(),
                             [](const engine::Node* n) { return !n->ActiveSelf(); });
    if (free == _sweeps.end()) return;
    engine::Node& band = **free;
    const bool vertical = std::abs(to.x - from.x) < std::abs(to.y - from.y);
    band.transform.localRotation = vertical ? 90.0f : 0.0f;
    // As thick as a row of the board as it is laid out now.
    band.transform.size.y = lineThickness * 1.25f;
    // The band's path: from half a band before the first cell to half after the last.
    const float length = std::hypot(to.x - from.x, to.y - from.y);
    const engine::Vec2 dir = length > 0 ? (to - from) * (1 / length) : engine::Vec2{1, 0};
    SweepState& s = _sweepStates[static_cast<std::size_t>(free - _sweeps.begin())];
    s.from = from - dir * (kBandLength * 0.25f);
    s.to = to + dir * (kBandLength * 0.25f);
    s.age = 0;
    s.color = color;
    band.transform.localPosition = {s.from.x, s.from.y, 0};
    band.GetComponent<engine::Image>()->color = color;
    band.SetActive(true);
}

void ClearEffects::Burst(engine::Vec2 at, engine::Color color, int count) {
    for (int i = 0; i < count; ++i) {
        // The oldest spark makes room when the pool is full.
        Particle& p = _pool[static_cast<std::size_t>(_next)];
        _next = (_next + 1) % kParticles;
        if (!p.node->ActiveSelf()) ++_live;
        const float angle = NextUnit() * 2 * std::numbers::pi_v<float>;
        const float speed = kSpeedMin + (kSpeedMax - kSpeedMin) * NextUnit();
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed + 200};
        p.age = 0;
        p.life = kParticleLife * (0.6f + 0.4f * NextUnit());
        p.size = kSparkMin + (kSparkMax - kSparkMin) * NextUnit();
        // Some sparks are the clearing colour, some its light: the burst reads on any board.
        const float light = NextUnit() < 0.35f ? 1.0f : 0.0f;
        p.image->color = {color.r + (1 - color.r) * light, color.g + (1 - color.g) * light,
                          color.b + (1 - color.b) * light, 1};
        p.node->transform.localPosition = {at.x + (NextUnit() - 0.5f) * 60,
                                           at.y + (NextUnit() - 0.5f) * 60, 0};
        p.node->transform.size = {p.size, p.size};
        p.node->transform.localRotation = NextUnit() * 90;
        p.node->SetActive(true);
    }
    if (_live > 0) _particles->SetActive(true);
}

void ClearEffects::Update(float dt) {
    for (std::size_t i = 0; i < _sweeps.size(); ++i) {
        engine::Node& band = *_sweeps[i];
        if (!band.ActiveSelf()) continue;
        SweepState& s = _sweepStates[i];
        s.age += dt;
        const float t = std::min(s.age / kSweepSeconds, 1.0f);
        const engine::Vec2 at = s.from + (s.to - s.from) * EaseOutQuad(t);
        band.transform.localPosition = {at.x, at.y, 0};
        // Bright as it sets off, gone as it reaches the far end.
        band.GetComponent<engine::Image>()->color.a = 0.9f * (1 - t * t);
        if (t >= 1) band.SetActive(false);
    }
    if (_live > 0) {
        for (Particle& p : _pool) {
            if (!p.node->ActiveSelf()) continue;
            p.age += dt;
            if (p.age >= p.life) {
                p.node->SetActive(false);
                --_live;
                continue;
            }
            p.velocity.y -= kGravity * dt;
            engine::Vec3& pos = p.node->transform.localPosition;
            pos.x += p.velocity.x * dt;
            pos.y += p.velocity.y * dt;
            const float left = 1 - p.age / p.life;
            p.image->color.a = left;
            p.node->transform.size = {p.size * (0.4f + 0.6f * left), p.size * (0.4f + 0.6f * left)};
            p.node->transform.localRotation += 360 * dt;
        }
        if (_live == 0) _particles->SetActive(false);
    }
    if (_shakeLeft > 0 && board) {
        _shakeLeft -= dt;
        if (_shakeLeft <= 0) {
            StopShake();
        } else {
            // Quick side-to-side with a little bounce, dying away.
            const float p = 1 - _shakeLeft / kShakeSeconds;
            const float fade = (1 - p) * (1 - p);
            const float pi = std::numbers::pi_v<float>;
            board->transform.localPosition = {
                _boardRest.x + kShakeAmplitude * fade * std::sin(p * pi * 9),
                _boardRest.y + kShakeAmplitude * 0.5f * fade * std::sin(p * pi * 13), _boardRest.z};
        }
    }
}

void ClearEffects::StopShake() {
    if (board && _shakeLeft != 0) board->transform.localPosition = _boardRest;
    _shakeLeft = 0;
}

void ClearEffects::OnDisable() {
    StopShake();
    for (Particle& p : _pool)
        if (p.node) p.node->SetActive(false);
    for (engine::Node* band : _sweeps) band->SetActive(false);
    _live = 0;
    if (_particles) _particles->SetActive(false);
}

}  // namespace tenfold
