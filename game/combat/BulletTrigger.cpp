#include "game/combat/BulletTrigger.h"

#include "engine/core/GameObject.h"
#include "game/combat/BossTimeBullet.h"
#include "game/combat/Bullet.h"
#include "game/combat/SpinBall.h"
#include "game/combat/TraceBullet.h"

namespace game {

void BulletTrigger::Awake() {
    // The bullet sits on the nearest ancestor carrying one: the template root, whether or not
    // the pool parents its copies under a root of its own.
    const engine::GameObject& self = gameObject();
    if (IsTrace) {
        traceBullet = self.GetComponentInParent<TraceBullet>();
    } else {
        bullet = self.GetComponentInParent<Bullet>();
    }
    bossTimeBullet = self.GetComponentInParent<BossTimeBullet>();
    if (IsSpinBall) {
        spinBall = self.GetComponentInParent<SpinBall>();
    }
}

void BulletTrigger::OnTriggerEnter(engine::Collider& other) {
    if (Bullet* const straight = bullet.Get(); !IsTrace && straight) {
        straight->OnTriggerEnterX(other);
    } else if (TraceBullet* const homing = traceBullet.Get()) {
        homing->OnTriggerEnterX(other);
    }
}

}  // namespace game
