#pragma once
// What a line clear adds to the cells' own spin and shrink: a band of the clearing colour that
// sweeps along each cleared line, a burst of sparks from every cleared cell and, for three lines
// or more, a short shake of the board. Sparks and shake are motion the player can turn off
// (ReduceMotion). The sparks live in a fixed pool of nodes made once: a clear only reuses them,
// and a frame moves them without allocating.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class Image;
class Node;
}  // namespace engine

namespace tenfold {

class ClearEffects final : public engine::Component {
public:
    /// Sparks in the pool; a clear larger than the pool gives each cell fewer.
    static constexpr int kParticles = 240;
    /// Sparks per cleared cell when the pool has room.
    static constexpr int kParticlesPerCell = 6;
    /// The longest a spark lives, in seconds.
    static constexpr float kParticleLife = 0.75f;
    /// Seconds the band takes to cross a line.
    static constexpr float kSweepSeconds = 0.36f;
    /// Lines cleared at once that shake the board.
    static constexpr int kShakeLines = 3;
    /// Seconds of the shake, and its largest offset in canvas units.
    static constexpr float kShakeSeconds = 0.32f;
    static constexpr float kShakeAmplitude = 18;

    /// The node the shake moves (the board).
    engine::Node* board = nullptr;
    /// Sprite of a spark and of the sweeping band.
    std::string particleSprite;
    std::string sweepSprite;
    /// Width of a cleared line across it (a cell), in canvas units.
    float lineThickness = 96;

    /// Makes the pool, hidden.
    void Awake() override;
    /// Moves the live sparks and the shake.
    void Update(float dt) override;
    /// Puts the board back and drops the live sparks.
    void OnDisable() override;

    /// One drop cleared these lines (each the canvas centres of its cells, in line order) in
    /// `color`: sweeps, sparks and, for kShakeLines or more, the shake.
    void OnLinesCleared(const std::vector<std::array<engine::Vec2, 10>>& lines,
                        engine::Color color);

    /// Sparks alive now.
    int LiveParticles() const { return _live; }
    /// Whether the board is shaking.
    bool Shaking() const { return _shakeLeft > 0; }

private:
    struct Particle {
        engine::Node* node = nullptr;
        engine::Image* image = nullptr;
        engine::Vec2 velocity{};
        float age = 0;
        float life = 0;
        float size = 0;
    };
    struct SweepState {
        engine::Vec2 from{}, to{};
        float age = 0;
        engine::Color color{};
    };
    void Sweep(engine::Vec2 from, engine::Vec2 to, engine::Color color);
    void Burst(engine::Vec2 at, engine::Color color, int count);
    void MoveShake(engine::Vec3 offset);
    void StopShake();
    float NextUnit();  // uniform in [0, 1): the sparks' own draws leave the dealing's alone

    std::vector<Particle> _pool;
    std::vector<engine::Node*> _sweeps;
    std::array<SweepState, 20> _sweepStates{};
    engine::Node* _particles = nullptr;
    int _live = 0;
    int _next = 0;
    std::uint32_t _seed = 0x9E3779B9u;
    engine::Vec3 _boardRest{};
    engine::Vec3 _shakeOffset{};
    bool _shaking = false;
    float _shakeLeft = 0;
};

}  // namespace tenfold
