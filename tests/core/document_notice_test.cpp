#include "core/document_notice.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(DocumentNotice, ObserversHearEachNoticeInTheOrderTheyRegistered) {
    std::vector<std::string> heard;
    auto first = std::make_unique<TDocumentObserver>([&heard](const TDocumentNotice& n) {
        heard.push_back("first " + std::to_string(n.index));
    });
    const TDocumentObserver second([&heard](const TDocumentNotice& n) {
        heard.push_back("second " + std::to_string(n.index));
    });
    NotifyDocument(TDocumentChange::PointText, 3);
    first.reset();
    NotifyDocument(TDocumentChange::PointText, 4);
    EXPECT_EQ(heard, (std::vector<std::string>{"first 3", "second 3", "second 4"}));
}

// A handler may close a window (its observer goes) or open one (a new observer comes): the one
// that went is not called any more, the new one hears only the next notice.
TEST(DocumentNotice, ObserversMadeOrDestroyedDuringANoticeWaitForTheNext) {
    std::vector<std::string> heard;
    std::unique_ptr<TDocumentObserver> later, made;
    const TDocumentObserver closer([&](const TDocumentNotice&) {
        heard.push_back("closer");
        later.reset();
        if (!made)
            made = std::make_unique<TDocumentObserver>(
                [&heard](const TDocumentNotice&) { heard.push_back("made"); });
    });
    later = std::make_unique<TDocumentObserver>(
        [&heard](const TDocumentNotice&) { heard.push_back("later"); });
    NotifyDocument(TDocumentChange::UndoState);
    EXPECT_EQ(heard, (std::vector<std::string>{"closer"}));
    NotifyDocument(TDocumentChange::UndoState);
    EXPECT_EQ(heard, (std::vector<std::string>{"closer", "closer", "made"}));
}

// A handler that throws (a bounds check) ends that notice; the list stays whole for the next.
TEST(DocumentNotice, AThrowingHandlerLeavesTheListWhole) {
    int calls = 0;
    bool thrown = false;
    auto gone = std::make_unique<TDocumentObserver>([&](const TDocumentNotice&) { ++calls; });
    const TDocumentObserver thrower([&](const TDocumentNotice&) {
        if (thrown) return;
        thrown = true;
        gone.reset();
        throw std::out_of_range("row");
    });
    const TDocumentObserver after([&](const TDocumentNotice&) { ++calls; });
    EXPECT_THROW(NotifyDocument(TDocumentChange::Scripts), std::out_of_range);
    EXPECT_EQ(calls, 1); // the first observer, before the throw
    NotifyDocument(TDocumentChange::Scripts);
    EXPECT_EQ(calls, 2); // only the last one: the first went during the throwing notice
}

} // namespace
