#pragma once
// TransitionScene: a scene that shows the switch from the running scene to a new one over a
// duration, then hands the new scene to the director. Give it to Director::replaceScene().
//
// Lifecycle, in this order: when the transition enters, the outgoing scene gets
// onExitTransitionDidStart() and the incoming one onEnter(); both are drawn, each through the
// effect's transform, while the transition's progress goes from 0 to 1 on the scheduler's time;
// at 1 the transition asks the director to replace it by the incoming scene, and as it exits the
// outgoing scene gets onExit() and cleanup() and the incoming one onEnterTransitionDidFinish().
// A transition replaced before it finished exits both scenes.
//
// The scenes are not children of the transition: it retains them and draws them itself, so
// their own positions, scales and rotations are never touched. Subclasses say how each scene is
// placed at progress t (effectTransform), which is shown, which is on top, and may draw over
// both (drawOverlay).
// Errors (programmer errors, asserted): a null incoming scene, or the running scene itself.
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    // A plain cut after `duration` seconds: the outgoing scene until then.
    static TransitionScene* create(float duration, Scene* scene);

    bool init() override { return false; }
    virtual bool init(float duration, Scene* scene);
    ~TransitionScene() override;

    bool isTransition() const override { return true; }
    Scene* getInScene() const { return inScene_.get(); }
    const Scene* getSceneShown() const override { return inScene_ ? inScene_.get() : this; }
    Scene* getOutScene() const { return outScene_.get(); }
    float getDuration() const { return duration_; }
    // 0 at the start, 1 when done.
    float getProgress() const { return progress_; }
    // Ends the effect now and hands the incoming scene to the director.
    void finish();
    bool isFinished() const { return finished_; }

    // How a scene is drawn now, for those who show the screen as it is (scene dumps): whether it
    // is drawn, where (in the transition's space), and which of the two is drawn last.
    bool isSceneShown(bool incoming) const { return isShown(incoming ? Which::In : Which::Out, progress_); }
    AffineTransform getSceneTransform(bool incoming) const {
        return effectTransform(incoming ? Which::In : Which::Out, progress_);
    }
    bool isIncomingSceneOnTop() const { return isInSceneOnTop(); }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;
    std::string getDescription() const override { return "TransitionScene"; }

protected:
    TransitionScene() = default;

    enum class Which { Out, In };
    // Where a scene is drawn at progress t, in the transition's space (the window); identity by default.
    virtual AffineTransform effectTransform(Which which, float t) const;
    virtual bool isShown(Which which, float t) const { return which == Which::Out ? t < 1.f : t >= 1.f; }
    virtual bool isInSceneOnTop() const { return true; }
    // Drawn after both scenes (a colour over the window, for fades).
    virtual void drawOverlay(Renderer& renderer, const AffineTransform& transform, float t);

    // A transform about the window's centre: translate(c) * m * translate(-c).
    AffineTransform aboutCentre(const AffineTransform& m) const;

private:
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

    RefPtr<Scene> inScene_;
    RefPtr<Scene> outScene_;
    float duration_ = 0.f;
    float elapsed_ = 0.f;
    float progress_ = 0.f;
    bool finished_ = false;
};

}  // namespace engine
