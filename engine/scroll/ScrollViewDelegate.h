#pragma once
// ScrollViewDelegate: told by a ScrollView of every change of its content offset, whether a finger,
// a glide, a spring-back, an animated or a plain setContentOffset made it. Called on the main thread,
// after the offset has changed. The view does not own its delegate.
namespace engine {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) = 0;
    // The view does not zoom; kept for delegates written against views that do.
    virtual void scrollViewDidZoom(ScrollView*) {}
};

}  // namespace engine
