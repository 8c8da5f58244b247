// The whole editor core on one 400 x 300 pixel image: canvas model, compile
// flow, document commands and history joined as the window joins them, with
// project files kept in memory and scripted answers.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/canvas/canvas_model.h"
#include "core/canvas/undo_commands.h"
#include "core/compile/compile_dialogs.h"
#include "core/compile/compile_flow.h"
#include "core/compile/map_writer.h"
#include "core/document/commands.h"
#include "core/document/document_history.h"
#include "core/document/project_file.h"
#include "core/links/add_url_model.h"
#include "core/links/right_click_info_model.h"
#include "support/scripted_prompts.h"

namespace zm::test {

inline constexpr const char* kImage = "/zon/shop.gif";
inline constexpr const char* kProject = "/zon/shop.zon";

// The members are declared, and so constructed, in the order doc, settings, prompts, model, disk,
// clipboard, files, view, compile, commands, history, edit. Each member is built after every
// member passed to its constructor. The private block in the middle exists to keep that order, so
// moving a field can hand a constructor a reference to a member not yet built.
class Editor {
 public:
  Editor()
      : model(doc, settings, prompts),
        compile(doc, settings, prompts, clipboard, Writers()),
        commands(doc, settings, prompts, compile, files, view),
        history(doc) {
    settings.show_tips = 1;
    settings.format_prompt = 0;
    // The two ports reach the editor's disk and canvas model through these back pointers, so they
    // must be set before any command runs.
    view.e = this;
    files.e = this;
    // All three parts push to one history, so canvas edits, compile options and document commands
    // undo and redo in one sequence.
    model.set_history(&history);
    compile.set_history(&history);
    commands.set_history(&history);
    // While a canvas gesture such as a drag is still in progress, this reports true;
    // UndoWaitsForTheDragToEnd expects Undo to be refused until the button is released.
    history.hold = [this] { return model.GestureActive(); };
    // Compiled output goes into the in-memory disk under the chosen path, and every write reports
    // success with an empty error.
    compile.set_file_writer([this](const std::string& path, const std::string& bytes) {
      disk[path] = bytes;
      return FileWriteOutcome{true, {}};
    });
  }

  // Opens `doc_in` as a project saved at kProject (the history starts there).
  void Open(const Document& content) {
    // The project is encoded straight into the disk map. The dereference expects encoding to
    // succeed for any document a test opens.
    disk[kProject] = *EncodeProjectFile(content);
    // The file chooser that OpenCommand raises takes this queued answer, so the document is read
    // back from the disk map.
    prompts.AnswerFile(kProject);
    commands.OpenCommand();
  }
  void OpenEmpty() { Open(WithImage()); }
  static Document WithImage() {
    Document d;
    d.image_path = kImage;
    return d;
  }
  // Three regions: a rectangle, a polygon and a circle (front to back).
  void OpenThree() {
    // Coordinates are in twips, on the 6000 x 4500 canvas that ModelView sets for every image.
    Document d = WithImage();
    d.props.map_name = "shop";
    d.props.default_URL = "index.htm";
    RegionRecord r;
    r.kind = kKindRectangle, r.url = "r1", r.target = "t1";
    r.left = 300, r.top = 300, r.width = 1500, r.height = 1200;
    d.store.Append(r);
    RegionRecord p;
    p.kind = kKindPolygon, p.url = "p2";
    const VertexPoint pts[] = {{2400, 300}, {3600, 300}, {3600, 1500}, {2400, 1500}, {2400, 300}};
    // The fifth vertex repeats the first, which closes the square, so last_vertex is 4 for four
    // corners.
    p.last_vertex = 4;
    for (int j = 0; j <= 4; ++j) p.vertices[j] = pts[j];
    // Records are appended front to back, so the tests find them as regions 1, 2 and 3.
    d.store.Append(p);
    RegionRecord c;
    c.kind = kKindCircle, c.url = "c3";
    c.left = 4200, c.top = 2400, c.width = 900, c.height = 900;
    d.store.Append(c);
    Open(d);
  }

  // What Save would write now.
  std::string Bytes() const { return *EncodeProjectFile(doc); }
  std::pair<bool, bool> Flags() const { return {doc.image_dirty, doc.not_compiled}; }

  // ---- the user's gestures, as the canvas and the window send them ----
  void Drag(std::vector<std::pair<double, double>> points) {
    // Each point is sent as a pointer move with the left button held, and the release comes at the
    // last point. `points` must not be empty.
    for (auto [x, y] : points) model.CanvasPointerMoved(kButtonLeft, 0, x, y);
    model.CanvasButtonReleased(kButtonLeft, 0, points.back().first, points.back().second);
  }
  // A click is only a button release at the point, with no pointer move before it.
  void Click(double x, double y, int button = kButtonLeft) { model.CanvasButtonReleased(button, 0, x, y); }
  void AnswerUrl(const std::string& url, const std::string& target = "") {
    // The answer is queued for the next dialog the prompts raise. The reference dynamic_cast
    // throws std::bad_cast if that dialog is not the URL dialog.
    prompts.AnswerDialog([url, target](DialogModel& d) {
      auto& m = dynamic_cast<AddUrlModel&>(d);
      m.txtURL = url;
      m.txtTarget = target;
      ASSERT_TRUE(m.Ok());
    });
  }
  void DrawRectangle(double l, double t, double r, double b, const std::string& url) {
    model.SelectTool(kToolRectangle);
    // The URL dialog opens when the drawing drag ends, so its answer has to be queued before the
    // drag.
    AnswerUrl(url);
    Drag({{l, t}, {r, b}});
    model.SelectTool(kToolSelect);
  }
  void DrawCircle(double cx, double cy, double half, const std::string& url) {
    model.SelectTool(kToolCircle);
    AnswerUrl(url);
    // The drag runs from the centre to `half` right and down, which gives the circle's size.
    Drag({{cx, cy}, {cx + half, cy + half}});
    model.SelectTool(kToolSelect);
  }
  void DrawPolygon(const std::vector<std::pair<double, double>>& pts, const std::string& url) {
    model.SelectTool(kToolPolygon);
    // Each left click adds a corner. The right click on the first corner closes the outline and
    // raises the URL dialog, whose answer is queued just before it.
    for (auto [x, y] : pts) Click(x, y);
    AnswerUrl(url);
    Click(pts.front().first, pts.front().second, kButtonRight);
    model.SelectTool(kToolSelect);
  }
  // Typing in the URL box, one keystroke at a time.
  void Type(const std::string& text) {
    std::string now = model.txtURL();
    // Every keystroke stores the whole text so far. With URL "r1" and text "x/", the calls receive
    // "r1x" and then "r1x/", as the URL box would send them.
    for (char ch : text) model.StoreRegionUrl(now += ch);
  }
  void Properties(double x, double y, const std::string& url, const std::string& target) {
    prompts.AnswerDialog([url, target](DialogModel& d) {
      auto& m = dynamic_cast<RightClickInfoModel&>(d);
      m.Type(RightClickInfoModel::Field::URL, url);
      m.Type(RightClickInfoModel::Field::Target, target);
      m.Ok();
    });
    Click(x, y, kButtonRight);
  }
  void DeleteSelected() {
    // The delete confirmation is answered Yes before DeleteRegion asks.
    prompts.AnswerMessage(MessageAnswer::Yes);
    model.DeleteRegion();
  }
  bool Save() {
    prompts.AnswerFile(kProject);
    return commands.SaveCommand();
  }
  // A client-side compile whose map name dialog takes `name`.
  void CompileClient(const std::string& name) {
    // Format 0 makes the compile ask for a map name. Ok must return no value for the compile to go
    // on.
    settings.default_imgmap_format = 0;
    prompts.AnswerDialog([name](DialogModel& d) {
      auto& m = dynamic_cast<MapNameModel&>(d);
      m.map_name = name;
      ASSERT_FALSE(m.Ok().has_value());
    });
    compile.CompileImagemap();
  }
  // A server-side compile to /maps/shop.map with this default URL.
  void CompileMap(const std::string& default_url) {
    // Format 1 asks for the server-side options and then for a file. The map text reaches `disk`
    // at /maps/shop.map through the file writer.
    settings.default_imgmap_format = 1;
    prompts.AnswerDialog([default_url](DialogModel& d) {
      auto& m = dynamic_cast<ServerSideModel&>(d);
      m.default_url = default_url;
      ASSERT_FALSE(m.Ok().has_value());
    });
    prompts.AnswerFile("/maps/shop.map");
    compile.CompileImagemap();
  }
  bool Key(CanvasModel::Key key, int shift = 0, int buttons = 0) { return model.KeyPressed(key, shift, buttons); }

  // Every slot of the table, stale ones included, with the properties.
  DocumentValues Values() const { return DocumentValues::Capture(doc); }

  Document doc;
  Settings settings;
  ScriptedPrompts prompts;
  CanvasModel model;
  // In-memory files keyed by path, shared by Open, Save, MemoryFiles and the compile writer.
  std::map<std::string, std::string> disk;

 private:
  struct NullClipboard : Clipboard {
    void SetText(const std::string&) override {}
  };
  struct MemoryFiles : ProjectFilePort {
    Editor* e = nullptr;
    Opening Open(const std::string& path) override {
      // Using operator[] on a path that is not present inserts and reads an empty string. The
      // callback answers true to anything the identifier asks.
      auto id = IdentifyProjectBytes(e->disk[path], false, path, [](auto&&...) { return true; });
      Opening o;
      o.verdict = id.project.verdict;
      o.content = std::move(id.project.document);
      o.image_name = id.project.image_name;
      return o;
    }
    WriteResult Write(const std::string& path, const Document& d) override {
      std::string error;
      auto bytes = EncodeProjectFile(d, &error);
      // If encoding fails, the error is returned and the disk is left as it was.
      if (!bytes) return {false, error};
      e->disk[path] = *bytes;
      return {true, {}};
    }
  };
  // The canvas model behind the document commands, as the window joins them.
  struct ModelView : DocumentViewPort {
    Editor* e = nullptr;
    bool LoadNewImage() override {
      // A new image always takes kImage as the document's image path before it is loaded.
      e->doc.image_path = kImage;
      return LoadImageFile(kImage);
    }
    bool LoadChosenImage(const std::string& path) override { return LoadImageFile(path); }
    bool LoadImageFile(const std::string&) override {
      // Every path loads and gives the same canvas: 6000 x 4500 is the 400 x 300 image times 15.
      e->model.SetCanvasSize(6000, 4500);
      return true;
    }
    // Only kImage and paths already written to the disk map count as existing.
    bool FileExists(const std::string& path) override { return path == kImage || e->disk.count(path); }
    void ClearRegionDisplays() override { e->model.ResetForClearedDocument(); }
    void RebuildRegionDisplay(int i) override { e->model.RebuildRegionDisplay(i); }
    void ReplayPolygonPoint(std::int32_t x, std::int32_t y, bool closing) override {
      e->model.ReplayPolygonPoint(x, y, closing);
    }
    void BeginDisplayBatch() override { e->model.BeginChangeBatch(); }
    void EndDisplayBatch() override { e->model.EndChangeBatch(); }
    void ResetTool(int tool, bool suppress) override {
      // The flag is set before ResetTool runs, so the reset already sees it.
      e->model.suppress_tool_guide = suppress;
      e->model.ResetTool(tool);
    }
    void SelectRegion(int i) override { e->model.SelectRegion(i); }
    void ShowDocument(bool) override {}
    void SetCaption(const std::string&) override {}
    void ShutDown() override {}
  };
  static CompileWriters Writers() {
    CompileWriters w;
    // Client-side and anchor output are fixed short strings. Only the NCSA and CERN writers
    // produce real map text from the regions and properties.
    w.client_side = [](const Document&) { return std::string("<map>\r\n"); };
    w.ncsa_map = [](const Document& d) { return WriteMapFile(d.store, d.props, MapFormat::Ncsa).text; };
    w.cern_map = [](const Document& d) { return WriteMapFile(d.store, d.props, MapFormat::Cern).text; };
    w.anchor = [](const Document&, const std::string&) { return std::string("<a>\r\n"); };
    return w;
  }

  NullClipboard clipboard;
  MemoryFiles files;
  ModelView view;

 public:
  CompileFlow compile;
  DocumentCommands commands;
  DocumentHistory history;
  // Built last, because it takes references to the document, model, commands and history.
  UndoCommands edit{doc, model, commands, history};
};

}  // namespace zm::test
