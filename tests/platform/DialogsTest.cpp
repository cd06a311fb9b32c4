/*
 * Drives alert and message boxes without a user: answers are queued beforehand, a dialog is
 * started, and stepping a frame delivers the result to its callback. The tests check the event,
 * the trace line with title, text, buttons and answer, and the error left by an answer that fits
 * no button. The answer queue is shared by the dialogs, so its order matters when several are
 * open.
 */
#include "PlatformFixture.h"
#include "platform/AboutUsPage.h"
#include "platform/PrivacyPolicy.h"
#include "platform/Utils.h"

using platform::Utils;

namespace {

using DialogsTest = PlatformFixture;

TEST_F(DialogsTest, AlertAnswersComeFromTheScriptAtTheNextFrame) {
  const struct {
    std::vector<std::string> queued;
    std::string event;
    std::string traceAnswer;
  } cases[] = {
      {{"Yes"}, "alertViewYes", "answer=Yes"},
      {{"Cancel"}, "alertViewNo", "answer=Cancel"},
      {{}, "alertViewNo", "answer=Cancel"},  // nothing queued: the last button
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event + " " + c.traceAnswer);
    // The cases share one trace, so it is emptied for each; otherwise the exact comparison below
    // would also see the earlier dialogs.
    traced.clear();
    for (const auto& a : c.queued) platform::queueDialogAnswer(a);
    std::vector<std::string> events;
    Utils* sender = nullptr;
    Utils::sharedUtils()->startAlertView("Reset", "Are you sure you want to reset and start over?", "Yes",
                                         "Cancel", [&](const std::string& event, Utils* s) {
                                           events.push_back(event);
                                           sender = s;
                                         });
    EXPECT_TRUE(events.empty()) << "answers arrive at the next frame, not inside the call";
    nextFrame();
    // The event depends on which button was pressed, not on its label: the first gives
    // alertViewYes, the last alertViewNo.
    EXPECT_EQ(events, std::vector<std::string>{c.event});
    EXPECT_EQ(sender, Utils::sharedUtils());
    EXPECT_EQ(traced,
              std::vector<std::string>{"dialog\tReset\tAre you sure you want to reset and start over?\t"
                                       "Yes|Cancel\t" +
                                       c.traceAnswer});
    nextFrame();
    EXPECT_EQ(events.size(), 1u) << "a callback runs once";
  }
  EXPECT_FALSE(platform::takeDialogError());
}

TEST_F(DialogsTest, AnswerNamingNoButtonSetsTheErrorAndDeliversNothing) {
  platform::queueDialogAnswer("Maybe");
  bool called = false;
  Utils::sharedUtils()->messageBox("Photo Saved!", "Your image was saved to your Camera Roll!", "Ok",
                                   [&] { called = true; });
  // The answer is matched against the buttons when the frame runs. Maybe is not among them, so the
  // callback is skipped, no dialog line is traced, and the error quotes the bad answer.
  nextFrame();
  EXPECT_FALSE(called);
  auto error = platform::takeDialogError();
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("Maybe"), std::string::npos);
  EXPECT_FALSE(platform::takeDialogError()) << "taking the error clears it";
  EXPECT_TRUE(tracedOf("dialog").empty());
}

TEST_F(DialogsTest, QueuedAnswersAreTakenInOrderByEachDialog) {
  // Neither answer fits the other dialog, so taking them in the wrong order would press no button
  // at all and fail the checks below.
  platform::queueDialogAnswer("Ok");
  platform::queueDialogAnswer("Yes");
  int pressed = 0;
  std::string event;
  Utils::sharedUtils()->messageBox("", "Downloading More Games! Please try again later.", "Ok",
                                   [&] { ++pressed; });
  Utils::sharedUtils()->startAlertView("", "Quit?", "Yes", "Cancel",
                                       [&](const std::string& e, Utils*) { event = e; });
  nextFrame();
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(event, "alertViewYes");
  EXPECT_EQ(tracedOf("dialog"), (std::vector<std::string>{
                                    "\tDownloading More Games! Please try again later.\tOk\tanswer=Ok",
                                    "\tQuit?\tYes|Cancel\tanswer=Yes",
                                }));
}

TEST_F(DialogsTest, AboutAndPrivacyPagesAreMessageBoxes) {
  platform::AboutUsPage::sharedAboutUsPage()->show();
  platform::PrivacyPolicy::showWebView();
  nextFrame();
  auto dialogs = tracedOf("dialog");
  ASSERT_EQ(dialogs.size(), 2u);
  // tracedOf leaves out the leading dialog field, so a line starts with the title. Searching
  // backwards from position 0 can match only there, which makes this a prefix test.
  EXPECT_EQ(dialogs[0].rfind("About Us\t", 0), 0u);
  EXPECT_EQ(dialogs[1].rfind("Privacy Policy\t", 0), 0u);
}

}  // namespace
