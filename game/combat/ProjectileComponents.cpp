/*
 * Binds the projectile component types to text names, and their listed members to field names,
 * through one registry passed in by the caller. Each type is one chained statement: Register opens
 * the entry and the Field calls add to it. No component is created or run here. The strings are
 * independent of the C++ identifiers: the compiler checks the member pointers but not the text, so
 * renaming a member leaves its field name as it was.
 */
#include "game/combat/ProjectileComponents.h"

#include "engine/io/ComponentRegistry.h"
#include "engine/io/Prefab.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/Bomb.h"
#include "game/combat/BossTimeBullet.h"
#include "game/combat/BossTimeCheck.h"
#include "game/combat/Bullet.h"
#include "game/combat/BulletCtrlSimple.h"
#include "game/combat/BulletEmitter.h"
#include "game/combat/BulletModelCtrl.h"
#include "game/combat/BulletTrigger.h"
#include "game/combat/RedBullet.h"
#include "game/combat/TraceBullet.h"

namespace game {

void RegisterProjectileComponents(engine::ComponentRegistry& registry) {
    registry.Register<Bullet>("Bullet").Field("speed", &Bullet::speed).Field("dis", &Bullet::dis);
    // RedBullet declares no data of its own, so it refers to Bullet's entry instead of listing
    // fields.
    registry.Register<RedBullet>("RedBullet").Inherit<Bullet>();
    // This entry does not use Inherit, so speed and dis are bound again here; editing Bullet's
    // entry leaves this one unchanged.
    registry.Register<TraceBullet>("TraceBullet")
        .Field("speed", &TraceBullet::speed)
        .Field("dis", &TraceBullet::dis)
        .Field("bulletDetectionRange", &TraceBullet::bulletDetectionRange)
        .Field("MaximumRotationSpeed", &TraceBullet::MaximumRotationSpeed)
        .Field("AcceleratedVelocity", &TraceBullet::AcceleratedVelocity)
        .Field("MaximumVelocity", &TraceBullet::MaximumVelocity)
        .Field("CurrentVelocity", &TraceBullet::CurrentVelocity);
    // Repeats the seven field names of TraceBullet and adds aclSpeed, upDisTotal and upSpeed. The
    // two lists are separate, so a name changed in one has to be changed in the other if they are
    // to stay alike.
    registry.Register<BossTimeBullet>("BossTimeBullet")
        .Field("speed", &BossTimeBullet::speed)
        .Field("aclSpeed", &BossTimeBullet::aclSpeed)
        .Field("dis", &BossTimeBullet::dis)
        .Field("bulletDetectionRange", &BossTimeBullet::bulletDetectionRange)
        .Field("MaximumRotationSpeed", &BossTimeBullet::MaximumRotationSpeed)
        .Field("AcceleratedVelocity", &BossTimeBullet::AcceleratedVelocity)
        .Field("MaximumVelocity", &BossTimeBullet::MaximumVelocity)
        .Field("CurrentVelocity", &BossTimeBullet::CurrentVelocity)
        .Field("upDisTotal", &BossTimeBullet::upDisTotal)
        .Field("upSpeed", &BossTimeBullet::upSpeed);
    registry.Register<BossTimeCheck>("BossTimeCheck")
        .Field("bulletDetectionRange", &BossTimeCheck::bulletDetectionRange);
    registry.Register<Bomb>("Bomb")
        .Field("detectionRange", &Bomb::detectionRange)
        .Field("ps", &Bomb::ps);
    registry.Register<BulletCtrlSimple>("BulletCtrlSimple")
        .Field("model", &BulletCtrlSimple::model)
        .Field("trail", &BulletCtrlSimple::trail)
        .Field("modelShape", &BulletCtrlSimple::modelShape)
        .Field("modelSize", &BulletCtrlSimple::modelSize)
        .Field("modelColors", &BulletCtrlSimple::modelColors)
        .Field("trailColors", &BulletCtrlSimple::trailColors)
        .Field("normalShape", &BulletCtrlSimple::normalShape)
        .Field("normalSize", &BulletCtrlSimple::normalSize)
        .Field("normalColor", &BulletCtrlSimple::normalColor)
        .Field("normalTrailColor", &BulletCtrlSimple::normalTrailColor);
    // trailRenderer, trailRenderer02 and trailRenderer03 are three separate members. Keep each
    // string beside its own pointer, since a swap between members of the same type would still
    // compile.
    registry.Register<BulletModelCtrl>("BulletModelCtrl")
        .Field("skins", &BulletModelCtrl::skins)
        .Field("wp2", &BulletModelCtrl::wp2)
        .Field("wp4", &BulletModelCtrl::wp4)
        .Field("bullet05", &BulletModelCtrl::bullet05)
        .Field("trailRenderer02", &BulletModelCtrl::trailRenderer02)
        .Field("trailRenderer03", &BulletModelCtrl::trailRenderer03)
        .Field("trailRenderer", &BulletModelCtrl::trailRenderer);
    registry.Register<BulletTrigger>("BulletTrigger")
        .Field("IsTrace", &BulletTrigger::IsTrace)
        .Field("IsSpinBall", &BulletTrigger::IsSpinBall);
    // bulletSpeed is a field of the emitter itself, apart from the speed field of the bullet
    // entries above.
    registry.Register<BulletEmitter>("BulletEmitter")
        .Field("bullet", &BulletEmitter::bullet)
        .Field("numberOfBullets", &BulletEmitter::numberOfBullets)
        .Field("angle", &BulletEmitter::angle)
        .Field("bulletSpeed", &BulletEmitter::bulletSpeed);
}

}  // namespace game
