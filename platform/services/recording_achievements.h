/*
 * Requests are noted when they are made, but their answers wait in the queue until DeliverAnswers
 * runs them. The answers read fail_sign_in, refuse and list at that moment, so a test can still
 * change the outcome after the request. Most queued answers hold a pointer to this object, which
 * must therefore stay in place until they have run.
 */
#pragma once
// An achievements service for tests: signs in at once (unless told to fail), answers a
// list the test sets, and records every report in order.
#include <string>
#include <utility>
#include <vector>

#include "platform/services/pending_answers.h"
#include "platform/services/platform_achievements.h"

namespace services {

class RecordingAchievements final : public PlatformAchievements {
 public:
  struct Report {
    std::string id;
    bool increment = false;  // else a progress report
    double amount = 0;       // steps, or percent
    bool operator==(const Report&) const = default;
  };

  void SetDebugLog(bool) override {}
  void Activate() override {}
  void Authenticate(SignedIn done) override {
    answers.Push([this, done = std::move(done)] {
      // A failed attempt also ends an earlier sign-in.
      authenticated = !fail_sign_in;
      if (done) done(authenticated, authenticated ? "" : "refused");
    });
  }
  bool IsAuthenticated() const override { return authenticated; }
  std::string UserName() const override { return authenticated ? user : std::string(); }
  void LoadAchievements(Loaded done) override {
    ++list_loads;
    answers.Push([this, done = std::move(done)] {
      // The callback gets a reference to the member itself, so it must copy what it wants to keep.
      if (done) done(list);
    });
  }
  void LoadDescriptions(Described done) override {
    answers.Push([done = std::move(done)] {
      if (done) done({});
    });
  }
  // Increment("a", 3) is kept as {"a", true, 3.0}.
  void Increment(std::string_view id, int32_t steps, Reported done) override { Record({std::string(id), true, double(steps)}, std::move(done)); }
  void ReportProgress(std::string_view id, double percent, Reported done) override {
    Record({std::string(id), false, percent}, std::move(done));
  }
  void ShowAchievementsScreen() override { ++screens; }
  void DeliverAnswers() override { answers.Deliver(); }

  std::vector<Report> reports;
  std::vector<AchievementProgress> list;
  std::string user = "Tester";
  bool authenticated = false;
  bool fail_sign_in = false;
  bool refuse = false;
  int list_loads = 0;
  int screens = 0;
  PendingAnswers answers;

 private:
  void Record(Report report, Reported done) {
    // The report is kept even when it will be refused or nobody is signed in, and it leaves list
    // unchanged.
    reports.push_back(std::move(report));
    answers.Push([this, done = std::move(done)] {
      if (done) done(!refuse);
    });
  }
};

}  // namespace services
