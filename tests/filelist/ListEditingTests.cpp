#include <gtest/gtest.h>

#include "HandlerFixture.h"

namespace gt::test {
namespace {

using Entries = std::vector<std::string>;
constexpr int kDeleteKey = 46;
constexpr int kShift = 1, kCtrl = 2;

class ListEditing : public HandlerFixture {
 protected:
  void fill(Entries entries, int selected = 0) {
    list.entries = std::move(entries);
    list.selected = selected;
  }
};

TEST_F(ListEditing, DeleteRemovesTheSelectedEntryWhateverModifiersAreHeld) {
  for (int modifiers : {0, kShift, kCtrl, kShift | kCtrl}) {
    fill({"a", "b", "c"}, 2);
    handlers.keyPressed(kDeleteKey, modifiers);
    EXPECT_EQ(list.entries, (Entries{"a", "c"})) << "modifiers " << modifiers;
  }
}

TEST_F(ListEditing, OtherKeysAndMissingSelectionRemoveNothing) {
  fill({"a", "b"}, 1);
  handlers.keyPressed(8, 0);   // backspace
  handlers.keyPressed(40, 0);  // arrow down
  EXPECT_EQ(list.entries, (Entries{"a", "b"}));

  fill({"a", "b"}, 0);
  handlers.keyPressed(kDeleteKey, 0);
  handlers.entryDoubleClicked();
  EXPECT_EQ(list.entries, (Entries{"a", "b"}));

  fill({}, 0);
  handlers.keyPressed(kDeleteKey, 0);
  handlers.entryDoubleClicked();
  EXPECT_TRUE(list.entries.empty());
}

TEST_F(ListEditing, DoubleClickRemovesTheSelectedEntry) {
  fill({"a", "a", "b"}, 2);
  handlers.entryDoubleClicked();
  EXPECT_EQ(list.entries, (Entries{"a", "b"}));
}

TEST_F(ListEditing, RemovalAndClearingAreRefusedWhileBusyAndWorkAfterwards) {
  fill({"a", "b", "c"}, 1);
  window.busy = true;
  handlers.keyPressed(kDeleteKey, 0);
  handlers.entryDoubleClicked();
  handlers.clearList();
  EXPECT_EQ(list.entries, (Entries{"a", "b", "c"}));

  window.busy = false;
  handlers.clearList();
  EXPECT_TRUE(list.entries.empty());
  EXPECT_TRUE(reports.reports.empty());
}

// Press on an entry, then moves over the given rows with the button held.
void drag(FileListHandlers& handlers, VectorListView& list, int from, std::vector<int> overRows) {
  list.selected = from;
  handlers.pointerPressed();
  handlers.entryPressed();
  for (int row : overRows) {
    handlers.pointerMoved(row, DragEdge::None);
  }
  handlers.pointerReleased();
}

// The dragged entry moves to the row reached; the rows between keep their
// order, however many rows a single move skips.
TEST_F(ListEditing, DraggingMovesTheEntryToTheRowReached) {
  struct Case {
    const char* what;
    std::vector<int> overRows;
    Entries expected;
  };
  const Case cases[] = {
      {"straight onto the last row", {4}, {"B", "C", "D", "A"}},
      {"skipping rows", {3, 4}, {"B", "C", "D", "A"}},
      {"row by row", {1, 2, 3, 4}, {"B", "C", "D", "A"}},
      {"over empty space", {0, 0}, {"A", "B", "C", "D"}},
      {"there and back", {3, 1}, {"A", "B", "C", "D"}},
  };
  for (const Case& c : cases) {
    fill({"A", "B", "C", "D"});
    drag(handlers, list, 1, c.overRows);
    EXPECT_EQ(list.entries, c.expected) << c.what;
  }
}

TEST_F(ListEditing, DraggedEntryStaysSelectedWhereItsTextNowLives) {
  fill({"A", "B", "C"});
  list.selected = 1;
  handlers.pointerPressed();
  handlers.entryPressed();
  handlers.pointerMoved(3, DragEdge::None);
  EXPECT_EQ(list.selected, 3);
  EXPECT_EQ(handlers.dragItem(), 3);
  EXPECT_TRUE(handlers.dragActive());
  handlers.pointerReleased();
  EXPECT_FALSE(handlers.dragActive());
}

TEST_F(ListEditing, DraggingPastAnEqualTextMovesTheEntry) {
  fill({"A", "B", "A"});
  drag(handlers, list, 1, {3});
  EXPECT_EQ(list.entries, (Entries{"B", "A", "A"}));
  EXPECT_TRUE(list.scrolledTo.empty());
}

TEST_F(ListEditing, MovingWithoutAPressOnlyRestoresTheArrowWhenIdle) {
  fill({"A", "B"}, 1);
  handlers.pointerMoved(2, DragEdge::None);
  EXPECT_EQ(list.entries, (Entries{"A", "B"}));
  EXPECT_EQ(window.defaultPointerShown, 1);

  window.busy = true;
  handlers.pointerMoved(2, DragEdge::None);
  EXPECT_EQ(window.defaultPointerShown, 1);
}

TEST_F(ListEditing, DraggingIsNotRefusedWhileBusy) {
  fill({"A", "B"});
  window.busy = true;
  drag(handlers, list, 1, {2});
  EXPECT_EQ(list.entries, (Entries{"B", "A"}));
}

TEST_F(ListEditing, DraggingNearAnEdgeScrollsTheNeighbourIntoView) {
  struct Case {
    const char* what;
    int from, over;
    DragEdge edge;
    std::vector<int> scrolled;
  };
  const Case cases[] = {
      {"near the top", 3, 2, DragEdge::NearTop, {1}},
      {"near the top onto entry 1: there is no entry 0", 2, 1, DragEdge::NearTop, {}},
      {"near the bottom", 1, 2, DragEdge::NearBottom, {3}},
      {"near the bottom onto the last entry", 2, 3, DragEdge::NearBottom, {}},
      {"in the middle", 1, 2, DragEdge::None, {}},
  };
  for (const Case& c : cases) {
    fill({"A", "B", "C"});
    list.scrolledTo.clear();
    list.selected = c.from;
    handlers.pointerPressed();
    handlers.entryPressed();
    handlers.pointerMoved(c.over, c.edge);
    handlers.pointerReleased();
    EXPECT_EQ(list.scrolledTo, c.scrolled) << c.what;
  }
}

TEST_F(ListEditing, ItemClickShowsTheDragPointerFromBesideTheProgramAndReleaseTheArrow) {
  fill({"A"}, 1);
  handlers.pointerPressed();
  handlers.entryPressed();
  EXPECT_EQ(list.listPointer, programFolder() + "/drag.ico");
  handlers.pointerReleased();
  EXPECT_EQ(list.listPointer, "arrow");
}

TEST_F(ListEditing, AStaleDragItemAfterClearingDoesNothing) {
  fill({"A", "B", "C"}, 3);
  handlers.pointerPressed();
  handlers.entryPressed();
  handlers.clearList();
  list.entries = {"X", "Y"};
  handlers.pointerMoved(1, DragEdge::None);
  EXPECT_EQ(list.entries, (Entries{"X", "Y"}));
}

}  // namespace
}  // namespace gt::test
