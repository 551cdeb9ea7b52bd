#pragma once
// The state of the full-screen touch blocker, with the time it went up: a blocker that
// a lost answer or a broken transition never takes down again would leave the game
// deaf to taps and the back key, so one that stays up far longer than any step needs
// is lifted.
class TouchBlocker {
 public:
  void Set(bool on, double now) {
    if (on && !shown_) since_ = now;
    shown_ = on;
  }
  bool shown() const { return shown_; }
  // Up for more than `limit` seconds.
  bool Overdue(double now, double limit) const { return shown_ && now - since_ > limit; }
  double since() const { return since_; }

 private:
  bool shown_ = false;
  double since_ = 0;
};
