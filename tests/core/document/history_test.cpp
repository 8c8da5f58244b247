// Undo and redo through the whole editor core: every kind of step, what the
// project file would hold after each undo and redo, the flags, the region
// selected, and random gesture scripts undone and redone in full.
#include <functional>
#include <random>

#include "editor_harness.h"

namespace zm::test {
namespace {

using Flags = std::pair<bool, bool>;  // image_dirty, not_compiled

// ---- one row per kind of step ---------------------------------------------------

struct StepCase {
  const char* name;
  std::function<void(Editor&)> act;
  // The expected label text after the word "Undo " or "Redo ".
  const char* label;        // the step's name after "Undo "
  int select_after_undo;    // region selected (-1 none)
  int select_after_redo;
  Flags after_undo;
  Flags after_redo;
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class StepKinds : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepKinds, UndoRestoresTheBytesBeforeAndRedoTheBytesAfter) {
  const StepCase& c = GetParam();
  Editor e;
  e.OpenThree();
  ASSERT_FALSE(e.edit.CanUndo());
  const std::string before = e.Bytes();
  const DocumentValues before_values = e.Values();
  c.act(e);
  // Exhausted means every queued answer was used, so the step actually reached each dialog it was
  // scripted for.
  ASSERT_TRUE(e.prompts.Exhausted());
  const std::string after = e.Bytes();
  const DocumentValues after_values = e.Values();
  // The whole change, including any merged keystrokes or pointer moves, must land as a single
  // history step.
  ASSERT_EQ(e.history.step_count(), 1u) << "one step for the whole change";
  EXPECT_EQ(e.edit.UndoText(), std::string("Undo ") + c.label);

  ASSERT_TRUE(e.edit.Undo());
  EXPECT_EQ(e.Bytes(), before);
  // DocumentValues covers stale slots that Bytes would not show, so both comparisons are needed.
  EXPECT_TRUE(e.Values() == before_values) << "every slot, stale ones included";
  EXPECT_EQ(e.Flags(), c.after_undo);
  // Undo leaves the select tool active, whichever tool made the step.
  EXPECT_EQ(e.model.tool_value, kToolSelect);
  EXPECT_EQ(e.model.selected_region(), c.select_after_undo);
  EXPECT_EQ(e.edit.RedoText(), std::string("Redo ") + c.label);
  // With nothing left to undo, the label is the bare word.
  EXPECT_EQ(e.edit.UndoText(), "Undo");

  ASSERT_TRUE(e.edit.Redo());
  EXPECT_EQ(e.Bytes(), after);
  EXPECT_TRUE(e.Values() == after_values);
  EXPECT_EQ(e.Flags(), c.after_redo);
  EXPECT_EQ(e.model.selected_region(), c.select_after_redo);
  // Redoing the only step leaves nothing to redo.
  EXPECT_FALSE(e.edit.CanRedo());
}

// OpenThree: r1 rectangle (300,300)-(1800,1500), p2 square (2400..3600,
// 300..1500), c3 circle box (4200,2400) 900 wide; twips.
const StepCase kStepCases[] = {
    {"DrawRectangle", [](Editor& e) { e.DrawRectangle(600, 2400, 1800, 3600, "new.htm"); }, "Draw Rectangle", -1,
     4, {false, false}, {true, true}},
    {"DrawCircle", [](Editor& e) { e.DrawCircle(1500, 3300, 450, "round.htm"); }, "Draw Circle", -1, 4,
     {false, false}, {true, true}},
    {"DrawPolygon", [](Editor& e) { e.DrawPolygon({{300, 2400}, {1500, 2400}, {900, 3600}}, "tri.htm"); },
     "Draw Polygon", -1, 4, {false, false}, {true, true}},
    {"MoveRectangle",
     [](Editor& e) {
       // (900, 900) lies inside r1, so this click selects region 1 before the drag moves it.
       e.Click(900, 900);
       e.Drag({{900, 900}, {1200, 1100}, {1500, 1200}});
     },
     "Move Region", 1, 1, {false, false}, {true, true}},
    {"ResizeRectangle",
     [](Editor& e) {
       e.Click(900, 900);
       // The drag starts 10 twips inside r1's right edge at 1800 and pulls it out to 2100, which
       // makes it a resize rather than a move.
       e.Drag({{1790, 900}, {2000, 900}, {2100, 900}});
     },
     "Resize Region", 1, 1, {false, false}, {true, true}},
    {"DragPolygon",
     [](Editor& e) {
       // (3000, 900) is the centre of p2, so region 2 is selected and dragged whole.
       e.Click(3000, 900);
       e.Drag({{3000, 900}, {3150, 1000}, {3300, 1200}});
     },
     "Move Region", 2, 2, {false, false}, {true, true}},
    // Point mode on the square p2 (2400..3600 by 300..1500): each edit is one step.
    {"MovePoint",
     [](Editor& e) {
       e.Click(3000, 900);
       ASSERT_TRUE(e.model.EnterPointMode());
       // The drag grabs the corner (2400, 300) and ends at (2550, 450).
       e.Drag({{2400, 300}, {2500, 400}, {2550, 450}});
     },
     "Move Point", 2, 2, {false, false}, {true, true}},
    {"InsertPoint",
     [](Editor& e) {
       e.Click(3000, 900);
       ASSERT_TRUE(e.model.EnterPointMode());
       e.Drag({{3000, 300}, {3000, 200}, {3000, 150}});  // the first side's midpoint, pulled out
     },
     "Insert Point", 2, 2, {false, false}, {true, true}},
    {"DeletePoint",
     [](Editor& e) {
       e.Click(3000, 900);
       ASSERT_TRUE(e.model.EnterPointMode());
       // The click on corner (3600, 1500) picks that corner, and the Delete key removes it.
       e.Click(3600, 1500);
       ASSERT_TRUE(e.model.PointModeKeyPressed(PointKey::Delete, false));
     },
     "Delete Point", 2, 2, {false, false}, {true, true}},
    {"NudgePoint",
     [](Editor& e) {
       e.Click(3000, 900);
       ASSERT_TRUE(e.model.EnterPointMode());
       e.Click(3600, 300);
       // Nudges the picked corner (3600, 300) with the Right key, passing true as the second
       // argument.
       ASSERT_TRUE(e.model.PointModeKeyPressed(PointKey::Right, true));
     },
     "Move Point", 2, 2, {false, false}, {true, true}},
    {"DragPolygonInPointMode",
     [](Editor& e) {
       e.Click(3000, 900);
       ASSERT_TRUE(e.model.EnterPointMode());
       e.Drag({{3000, 900}, {3150, 1000}, {3300, 1200}});
     },
     "Move Region", 2, 2, {false, false}, {true, true}},
    {"Delete",
     [](Editor& e) {
       e.Click(3000, 900);
       // After redo the deleted region is gone, so nothing is selected (-1). Undo brings region 2
       // back and selects it again.
       e.DeleteSelected();
     },
     "Delete Region", 2, -1, {false, false}, {true, true}},
    {"BringToFront",
     [](Editor& e) {
       // (4650, 2850) is the centre of c3 (4200 + 450, 2400 + 450). After redo, c3 is region 1 at
       // the front; after undo, it is back at 3.
       e.Click(4650, 2850);
       e.model.BringToFront();
     },
     "Bring to Front", 3, 1, {false, false}, {true, true}},
    {"SendToBack",
     [](Editor& e) {
       e.Click(900, 900);
       // r1 goes from slot 1 to slot 3 at the back. Undo returns it to 1.
       e.model.SendToBack();
     },
     "Send to Back", 1, 3, {false, false}, {true, true}},
    {"TypedUrl",
     [](Editor& e) {
       e.Click(900, 900);
       // Seven keystrokes, from "r1x" to "r1x/y.htm", merge into one Change URL step.
       e.Type("x/y.htm");
     },
     "Change URL", 1, 1, {false, false}, {true, true}},
    {"BrowsedUrl",
     [](Editor& e) {
       e.Click(900, 900);
       e.prompts.AnswerFile("/web/page.htm");
       e.model.BrowseForUrl();
     },
     "Change URL", 1, 1, {false, false}, {true, true}},
    // Targets are in the project file but never in a map file.
    {"PropertiesTarget", [](Editor& e) { e.Properties(900, 900, "r1", "main"); }, "Region Properties", 1, 1,
     {false, false}, {true, false}},
    {"PropertiesUrl", [](Editor& e) { e.Properties(3000, 900, "q.htm", ""); }, "Region Properties", 2, 2,
     {false, false}, {true, true}},
    // A right click beside every region: the map's own properties.
    {"MapProperties",
     [](Editor& e) {
       e.prompts.AnswerDialog([](DialogModel& d) {
         auto& m = dynamic_cast<RightClickInfoModel&>(d);
         m.Type(RightClickInfoModel::Field::MapName, "other");
         m.Ok();
       });
       // (5500, 4200) is outside all three regions, since c3 ends at x 5100 and y 3300, so the
       // right click opens the map dialog.
       e.Click(5500, 4200, kButtonRight);
     },
     "Map Properties", -1, -1, {false, false}, {true, false}},
    // The map name is saved; map files do not hold it.
    {"ClientCompileOptions", [](Editor& e) { e.CompileClient("other"); }, "Compile Options", -1, -1,
     {false, false}, {true, false}},
    // The map written holds the new default URL: going back un-compiles.
    {"MapCompileOptions", [](Editor& e) { e.CompileMap("home.htm"); }, "Compile Options", -1, -1, {false, true},
     {true, false}},
    {"Nudges",
     [](Editor& e) {
       e.Click(900, 900);
       e.Key(CanvasModel::Key::kRight);
       e.Key(CanvasModel::Key::kRight);
       // Two Right nudges and a Down nudge with shift 1 merge into one step, because they all move
       // the same region.
       e.Key(CanvasModel::Key::kDown, 1);
     },
     "Nudge Region", 1, 1, {false, false}, {true, true}},
};

// Each instance is named after its case, so a failure names the kind of step.
INSTANTIATE_TEST_SUITE_P(History, StepKinds, ::testing::ValuesIn(kStepCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- changes that push nothing ------------------------------------------------

struct QuietCase {
  const char* name;
  std::function<void(Editor&)> act;
};

void PrintTo(const QuietCase& c, std::ostream* os) { *os << c.name; }

class QuietChanges : public ::testing::TestWithParam<QuietCase> {};

TEST_P(QuietChanges, PushNoStep) {
  Editor e;
  e.OpenThree();
  const std::string before = e.Bytes();
  GetParam().act(e);
  EXPECT_TRUE(e.prompts.Exhausted());
  EXPECT_EQ(e.Bytes(), before);
  // No step may be pushed, even where a dialog was answered or a gesture was made.
  EXPECT_FALSE(e.history.CanUndo());
}

const QuietCase kQuietCases[] = {
    {"Selecting", [](Editor& e) { e.Click(900, 900), e.Click(3000, 900), e.Click(5000, 4000); }},
    {"CancelledDrawing",
     [](Editor& e) {
       e.model.SelectTool(kToolRectangle);
       e.prompts.AnswerDialog([](DialogModel& d) { dynamic_cast<AddUrlModel&>(d).Cancel(); });
       e.Drag({{600, 2400}, {1800, 3600}});
     }},
    {"PropertiesUnchanged", [](Editor& e) { e.Properties(900, 900, "r1", "t1"); }},
    {"MoveBackToTheStart",
     [](Editor& e) {
       e.Click(900, 900);
       // The drag ends where it started, so the region is not moved and no step is pushed.
       e.Drag({{900, 900}, {1200, 1200}, {900, 900}});
     }},
    {"TypedAndTakenBack",
     [](Editor& e) {
       e.Click(900, 900);
       e.Type("x");
       // Storing the original URL after a keystroke leaves a net change of zero, and no step
       // remains.
       e.model.StoreRegionUrl("r1");
     }},
    {"FirstPolygonCornerTakenBack",
     [](Editor& e) {
       e.model.SelectTool(kToolPolygon);
       e.Click(300, 2400);
       // During polygon entry, each corner can be undone on its own, under this label.
       ASSERT_EQ(e.edit.UndoText(), "Undo Polygon Corner");
       ASSERT_TRUE(e.edit.Undo());
       // Undoing the only corner ends the polygon entry: the gesture goes idle and the toolbars
       // are enabled again.
       EXPECT_EQ(e.model.gesture(), CanvasModel::Gesture::kIdle);
       EXPECT_EQ(e.doc.store.count(), 3);
       EXPECT_TRUE(e.model.toolbars_enabled());
     }},
};

INSTANTIATE_TEST_SUITE_P(History, QuietChanges, ::testing::ValuesIn(kQuietCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- save, compile and polygon entry ---------------------------------------------

TEST(History, UndoBackToTheSavedStateClearsTheChangedFlag) {
  Editor e;
  e.OpenThree();
  e.DrawRectangle(600, 2400, 1800, 3600, "a.htm");
  e.DrawRectangle(2400, 2400, 3000, 3000, "b.htm");
  ASSERT_TRUE(e.Save());
  const std::string saved = e.disk[kProject];
  EXPECT_FALSE(e.doc.image_dirty);
  // Undoing the second rectangle leaves the saved state, so the document is dirty. Redo returns
  // exactly to the saved bytes.
  ASSERT_TRUE(e.edit.Undo());
  EXPECT_TRUE(e.doc.image_dirty);
  ASSERT_TRUE(e.edit.Redo());
  EXPECT_FALSE(e.doc.image_dirty);
  EXPECT_EQ(e.Bytes(), saved);
  // Save after undo writes exactly the earlier bytes.
  ASSERT_TRUE(e.edit.Undo());
  const std::string one_drawn = e.Bytes();
  // Saving moves the saved point to the one-rectangle state, so redoing the second rectangle now
  // marks the document dirty.
  ASSERT_TRUE(e.Save());
  EXPECT_EQ(e.disk[kProject], one_drawn);
  ASSERT_TRUE(e.edit.Redo());
  EXPECT_TRUE(e.doc.image_dirty);
}

TEST(History, UndoBackToTheCompiledStateClearsNotCompiled) {
  Editor e;
  e.OpenThree();
  e.DrawRectangle(600, 2400, 1800, 3600, "a.htm");
  // With the default URL unchanged, the compile clears not_compiled but pushes no step, so only
  // the drawing counts.
  e.CompileMap("index.htm");  // the same default URL: the options push nothing
  EXPECT_FALSE(e.doc.not_compiled);
  EXPECT_EQ(e.history.step_count(), 1u);
  e.Click(900, 900);
  e.Type("2");
  // Undoing the typed "2" returns to the state that was compiled. Undoing the drawing goes back
  // before it, where not_compiled is set.
  ASSERT_TRUE(e.edit.Undo());
  EXPECT_FALSE(e.doc.not_compiled);
  ASSERT_TRUE(e.edit.Undo());
  EXPECT_TRUE(e.doc.not_compiled);
  ASSERT_TRUE(e.edit.Redo());
  EXPECT_FALSE(e.doc.not_compiled);
}

// Undoing a point edit restores what is drawn and hit, not only the record:
// the hit shape and one side line per outline vertex, and the next click
// finds the polygon by its old corners.
TEST(History, UndoOfPointEditsRebuildsSidesAndHitShape) {
  Editor e;
  e.OpenThree();
  const std::vector<VertexPoint> square = {{2400, 300}, {3600, 300}, {3600, 1500}, {2400, 1500}};
  // Each outline must have one hit-shape point per corner. It must also own a run of side lines
  // from first_line to last_line, with line j running from corner j to corner j + 1 and the last
  // line wrapping back to corner 0.
  auto expect_outline = [&e](const std::vector<VertexPoint>& pts) {
    EXPECT_EQ(e.model.hit_shape(2).points(), pts);
    const PolygonOutline& o = e.doc.store.outline(2);
    ASSERT_EQ(o.last_line - o.first_line + 1, std::int32_t(pts.size()));
    for (std::size_t j = 0; j < pts.size(); ++j) {
      const SideLine* s = e.model.linPolySide(o.first_line + std::int32_t(j));
      ASSERT_NE(s, nullptr) << j;
      EXPECT_EQ(VertexPoint(std::int32_t(s->x1), std::int32_t(s->y1)), pts[j]) << j;
      EXPECT_EQ(VertexPoint(std::int32_t(s->x2), std::int32_t(s->y2)), pts[(j + 1) % pts.size()]) << j;
    }
  };
  e.Click(3000, 900);
  ASSERT_TRUE(e.model.EnterPointMode());
  // Three steps follow: a corner inserted at (3000, 150) makes five corners, deleting (3600, 1500)
  // leaves four, and (2400, 300) moves to (2100, 300).
  e.Drag({{3000, 300}, {3000, 150}});  // insert a corner above the top side
  e.Click(3600, 1500);
  ASSERT_TRUE(e.model.PointModeKeyPressed(PointKey::Delete, false));
  e.Drag({{2400, 300}, {2100, 300}});
  expect_outline({{2100, 300}, {3000, 150}, {3600, 300}, {2400, 1500}});
  ASSERT_TRUE(e.edit.Undo());
  ASSERT_TRUE(e.edit.Undo());
  expect_outline({{2400, 300}, {3000, 150}, {3600, 300}, {3600, 1500}, {2400, 1500}});
  ASSERT_TRUE(e.edit.Undo());
  expect_outline(square);
  // (3550, 1450) lies outside the four-corner shape, since 3550 + 1450 = 5000 is beyond its side x
  // + y = 3900. It is inside the restored square, so only a rebuilt hit shape selects region 2.
  e.Click(3550, 1450);  // inside the old corner that was deleted and restored
  EXPECT_EQ(e.model.selected_region(), 2);
  ASSERT_TRUE(e.edit.Redo());
  ASSERT_TRUE(e.edit.Redo());
  ASSERT_TRUE(e.edit.Redo());
  expect_outline({{2100, 300}, {3000, 150}, {3600, 300}, {2400, 1500}});
}

TEST(History, UndoDuringPolygonEntryTakesBackCornersOnly) {
  Editor e;
  e.OpenThree();
  e.model.SelectTool(kToolPolygon);
  e.Click(300, 2400);
  e.Click(1500, 2400);
  e.Click(1500, 3600);
  EXPECT_FALSE(e.edit.CanRedo());
  // Undoing the corner (1500, 3600) keeps the entry open and adds no history step.
  ASSERT_TRUE(e.edit.Undo());  // the third corner
  EXPECT_EQ(e.model.gesture(), CanvasModel::Gesture::kPolygonEntry);
  EXPECT_EQ(e.history.step_count(), 0u);
  e.Click(300, 3600);
  e.AnswerUrl("tri.htm");
  e.Click(300, 2400, kButtonRight);
  const RegionRecord& p = e.doc.store.region(4);
  // The shape has three corners, (300, 2400), (1500, 2400) and (300, 3600), and last_vertex is 3.
  ASSERT_EQ(p.last_vertex, 3);
  EXPECT_EQ(p.vertices[1], (VertexPoint{1500, 2400}));
  EXPECT_EQ(p.vertices[2], (VertexPoint{300, 3600}));
  // (1400, 3400) is inside the triangle through the corner taken back, but past the new side x + y
  // = 3900 (4800 > 3900).
  EXPECT_EQ(e.model.RegionAtPoint(1400, 3400), -1) << "the corner taken back is not part of the shape";
  EXPECT_EQ(e.edit.UndoText(), "Undo Draw Polygon");
  ASSERT_TRUE(e.edit.Undo());
  EXPECT_EQ(e.doc.store.count(), 3);
}

TEST(History, UndoWaitsForTheDragToEnd) {
  Editor e;
  e.OpenThree();
  e.DrawRectangle(600, 2400, 1800, 3600, "a.htm");
  e.Click(900, 900);
  e.model.CanvasPointerMoved(kButtonLeft, 0, 900, 900);
  e.model.CanvasPointerMoved(kButtonLeft, 0, 1200, 1200);
  // While the drag is still in progress, Undo is refused and the drawn fourth region remains.
  EXPECT_FALSE(e.edit.CanUndo());
  EXPECT_FALSE(e.edit.Undo());
  EXPECT_EQ(e.doc.store.count(), 4);
  e.model.CanvasButtonReleased(kButtonLeft, 0, 1200, 1200);
  EXPECT_EQ(e.edit.UndoText(), "Undo Move Region");
}

// ---- merging ---------------------------------------------------------------------

TEST(History, TypingMergesUntilTheSelectionChanges) {
  Editor e;
  e.OpenThree();
  e.Click(900, 900);
  e.Type("ab");
  // Closing the merge makes "c" a new step. Selecting another region and coming back makes "d" a
  // third step.
  e.history.CloseMerge();  // the box lost the focus
  e.Type("c");
  e.Click(3000, 900);
  e.Click(900, 900);
  e.Type("d");
  EXPECT_EQ(e.history.step_count(), 3u);
  ASSERT_TRUE(e.edit.Undo());
  EXPECT_EQ(e.doc.store.region(1).url, "r1abc");
  // Undo also refreshes the URL box, not only the record.
  EXPECT_EQ(e.model.txtURL(), "r1abc") << "the box shows the restored URL";
  ASSERT_TRUE(e.edit.Undo());
  ASSERT_TRUE(e.edit.Undo());
  EXPECT_EQ(e.doc.store.region(1).url, "r1");
}

TEST(History, NudgesOnOneRegionMergeOthersDoNot) {
  Editor e;
  e.OpenThree();
  e.Click(900, 900);
  for (int i = 0; i < 5; ++i) e.Key(CanvasModel::Key::kLeft);
  e.Key(CanvasModel::Key::kTab);  // the polygon
  e.Key(CanvasModel::Key::kUp);
  // The five Left nudges on r1 make one step and the Up nudge on the polygon makes another. Going
  // back to r1 starts a third step, because a nudge on another region came in between.
  e.Key(CanvasModel::Key::kBackTab);
  e.Key(CanvasModel::Key::kRight);
  EXPECT_EQ(e.history.step_count(), 3u);
}

// ---- length, replacement and cost ------------------------------------------------

TEST(History, KeepsAsManyStepsAsTheLevelsAllow) {
  Editor e;
  e.history.set_levels(3);
  e.OpenThree();
  e.Click(900, 900);
  for (const char* u : {"a", "b", "c", "d", "e"}) {
    e.history.CloseMerge();
    e.Type(u);
  }
  // Five separate URL steps with room for three: the oldest two, "a" and "b", can no longer be
  // undone.
  EXPECT_EQ(e.history.step_count(), 3u);
  while (e.edit.Undo()) {
  }
  EXPECT_EQ(e.doc.store.region(1).url, "r1ab");
}

TEST(History, CreateAndOpenForgetEveryStep) {
  Editor e;
  e.OpenThree();
  e.DrawRectangle(600, 2400, 1800, 3600, "a.htm");
  // CreateCommand asks first whether to compile and then whether to save. Both are answered No.
  e.prompts.AnswerMessage(MessageAnswer::No);  // compile?
  e.prompts.AnswerMessage(MessageAnswer::No);  // save?
  e.commands.CreateCommand();
  EXPECT_FALSE(e.edit.CanUndo());
  EXPECT_FALSE(e.edit.CanRedo());
  e.DrawRectangle(600, 2400, 1800, 3600, "b.htm");
  ASSERT_TRUE(e.edit.Undo());
  e.prompts.AnswerFile(kProject);
  // The disk still holds the OpenThree bytes, since nothing was saved, so three regions come back
  // and the history is empty.
  e.commands.OpenCommand();
  EXPECT_FALSE(e.edit.CanRedo());
  EXPECT_EQ(e.doc.store.count(), 3);
}

TEST(History, ReorderingSharesRecordsBetweenStates) {
  Editor e;
  e.OpenThree();
  const std::size_t start = e.history.MemoryBytes();
  for (int i = 0; i < 20; ++i) {
    // Each pass brings the circle to the front and sends it back again, so the click at its centre
    // always finds it.
    e.Click(4650, 2850);  // whichever region is at the back... the circle
    e.model.BringToFront();
    e.model.SendToBack();
  }
  // Forty steps; each adds its two snapshots' slot tables, not copies of the records.
  const std::size_t per_step = (e.history.MemoryBytes() - start) / e.history.step_count();
  EXPECT_LT(per_step, 2 * sizeof(RegionRecord) + 4 * 1024u);
}

TEST(History, UndoLevelsSetting) {
  // Blank, non-numeric and negative text give the default. Leading spaces, a plus sign and leading
  // digits are read, so "12abc" gives 12. Values above the maximum, such as 1001, and values that
  // overflow are clamped to kMaxUndoLevels.
  const std::pair<const char*, int> cases[] = {
      {"", kDefaultUndoLevels}, {"50", 50},    {" 7 ", 7},       {"+12", 12},
      {"0", 0},                 {"12abc", 12}, {"abc", kDefaultUndoLevels}, {"-3", kDefaultUndoLevels},
      {"99999999999999999999", kMaxUndoLevels}, {"1001", kMaxUndoLevels}};
  for (const auto& [text, levels] : cases) EXPECT_EQ(UndoLevelsFromSetting(text), levels) << '"' << text << '"';
}

TEST(History, NoLevelsKeepsNoSteps) {
  Editor e;
  e.history.set_levels(0);
  e.OpenThree();
  e.DrawRectangle(600, 2400, 1800, 3600, "a.htm");
  EXPECT_FALSE(e.edit.CanUndo());
  EXPECT_EQ(e.edit.UndoText(), "Undo");
}

// ---- random scripts ----------------------------------------------------------------

// Display state a freshly opened copy of the same document would show.
void ExpectSameDisplays(const Editor& a, const Editor& b) {
  // Every slot from 1 to kMaxRegions is compared, including empty ones, so a stale display left in
  // a freed slot also shows.
  for (int i = 1; i <= kMaxRegions; ++i) {
    const OutlineShape &x = a.model.outline(i), &y = b.model.outline(i);
    EXPECT_EQ(x.loaded, y.loaded) << i;
    EXPECT_EQ(x.Left, y.Left) << i;
    EXPECT_EQ(x.Top, y.Top) << i;
    EXPECT_EQ(x.Width, y.Width) << i;
    EXPECT_EQ(x.Height, y.Height) << i;
    EXPECT_EQ(a.model.hit_shape(i).kind(), b.model.hit_shape(i).kind()) << i;
    EXPECT_EQ(a.model.hit_shape(i).points(), b.model.hit_shape(i).points()) << i;
  }
  ASSERT_EQ(a.model.side_lines().size(), b.model.side_lines().size());
  for (auto ia = a.model.side_lines().begin(), ib = b.model.side_lines().begin(); ia != a.model.side_lines().end();
       ++ia, ++ib) {
    EXPECT_EQ(ia->first, ib->first);
    EXPECT_EQ(ia->second.x1, ib->second.x1);
    EXPECT_EQ(ia->second.y2, ib->second.y2);
  }
}

void RandomGesture(Editor& e, std::mt19937& rng) {
  auto at = [&](int lo, int hi) { return double(std::uniform_int_distribution<int>(lo, hi)(rng)); };
  // A size that never makes an empty shape (which is dropped without asking).
  auto span = [&] { return at(150, 900) * (rng() % 2 ? 1 : -1); };
  const double x = at(0, 6000), y = at(0, 4500);
  // With x from 900 to 5100 and y from 900 to 3600, a span of up to 900 keeps the shape on the
  // canvas: 900 - 900 = 0 and 5100 + 900 = 6000.
  const double ix = at(900, 5100), iy = at(900, 3600);  // room for a shape all round
  switch (std::uniform_int_distribution<int>(0, 11)(rng)) {
    case 0:
      // Drawing is skipped once every region slot is in use.
      if (e.doc.store.count() < kMaxRegions) e.DrawRectangle(ix, iy, ix + span(), iy + span(), "r.htm");
      break;
    case 1:
      if (e.doc.store.count() < kMaxRegions) e.DrawCircle(ix, iy, at(150, 900), "c.htm");
      break;
    case 2:
      if (e.doc.store.count() < kMaxRegions)
        e.DrawPolygon({{ix, iy}, {ix + span(), iy + at(150, 900)}, {ix + at(150, 900), iy + span()}}, "p.htm");
      break;
    case 3:
    case 4:
      e.Click(x, y);
      // A drag is made only when the click found a region. A miss is just a quiet selection.
      if (e.model.selected_region() != -1) e.Drag({{x, y}, {x + at(-600, 600), y + at(-600, 600)}});
      break;
    case 5:
      e.Click(x, y);
      if (e.model.selected_region() != -1) e.DeleteSelected();
      break;
    case 6:
      e.Click(x, y);
      e.model.BringToFront();
      break;
    case 7:
      e.Click(x, y);
      e.model.SendToBack();
      break;
    case 8:
      e.Click(x, y);
      if (e.model.selected_region() != -1) e.Type("z");
      break;
    case 9:
      e.Key(std::uniform_int_distribution<int>(0, 1)(rng) ? CanvasModel::Key::kTab : CanvasModel::Key::kBackTab);
      // The second key is one of the first four Key values, with shift chosen at random.
      e.Key(static_cast<CanvasModel::Key>(std::uniform_int_distribution<int>(0, 3)(rng)), int(rng() % 2));
      break;
    case 10:
      e.Click(x, y);
      if (e.model.selected_region() != -1) {
        // A resize from wherever the pointer lands on the outline.
        const OutlineShape& s = e.model.outline(e.model.selected_region());
        // The drag starts at the middle of the selected outline's right edge and ends at the
        // random y.
        if (s.loaded) e.Drag({{s.Left + s.Width, s.Top + s.Height / 2}, {s.Left + s.Width + at(-300, 300), y}});
      }
      break;
    case 11:
      // One time in four, the open merge is closed before Escape, so typing and nudges sometimes
      // split into more steps.
      if (std::uniform_int_distribution<int>(0, 3)(rng) == 0) e.history.CloseMerge();
      e.Key(CanvasModel::Key::kEscape);
      break;
  }
}

class RandomScripts : public ::testing::TestWithParam<int> {};

TEST_P(RandomScripts, UndoAllGivesTheStartAndRedoAllTheEnd) {
  std::mt19937 rng(static_cast<unsigned>(GetParam()));
  Editor e;
  e.history.set_levels(kMaxUndoLevels);
  e.OpenThree();
  const std::string start = e.Bytes();
  const DocumentValues start_values = e.Values();
  for (int i = 0; i < 60; ++i) {
    RandomGesture(e, rng);
    ASSERT_TRUE(e.prompts.Exhausted()) << "gesture " << i;
    // After every gesture, each prompt has been used and no gesture is left half done.
    ASSERT_EQ(e.model.gesture(), CanvasModel::Gesture::kIdle);
  }
  e.Key(CanvasModel::Key::kEscape);
  ASSERT_GT(e.history.step_count(), 15u) << "the script should change the document";
  const std::string end = e.Bytes();
  const DocumentValues end_values = e.Values();

  int undone = 0;
  while (e.edit.Undo()) ++undone;
  // Every step kept can be undone, so the count of undos equals step_count.
  EXPECT_EQ(static_cast<std::size_t>(undone), e.history.step_count());
  EXPECT_EQ(e.Bytes(), start);
  EXPECT_TRUE(e.Values() == start_values);
  // The start was a freshly opened file, so undoing everything clears both flags.
  EXPECT_EQ(e.Flags(), (Flags{false, false}));
  e.Key(CanvasModel::Key::kEscape);
  {
    // Nothing was saved, so the copy opens the OpenThree bytes, which must show the same displays
    // as the fully undone editor.
    Editor fresh;
    fresh.disk = e.disk;
    fresh.prompts.AnswerFile(kProject);
    fresh.commands.OpenCommand();
    ExpectSameDisplays(e, fresh);
  }

  while (e.edit.Redo()) {
  }
  EXPECT_EQ(e.Bytes(), end);
  EXPECT_TRUE(e.Values() == end_values);
  e.Key(CanvasModel::Key::kEscape);
  // Every region is where a fresh load of the same bytes would show it.
  e.Save();
  Editor fresh;
  fresh.disk = e.disk;
  fresh.prompts.AnswerFile(kProject);
  fresh.commands.OpenCommand();
  ExpectSameDisplays(e, fresh);
}

// Seeds 1 to 12, since the end of the range is excluded.
INSTANTIATE_TEST_SUITE_P(History, RandomScripts, ::testing::Range(1, 13),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
}  // namespace zm::test
