#include "LayoutDrawing.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>

namespace corvane::tablet {

namespace {

constexpr const char* kSvgNamespace = "http://www.w3.org/2000/svg";
// libwacom's drawings are a few kilobytes.
constexpr size_t kMaxDrawingSize = 16u * 1024 * 1024;
// Drawings nest a few groups deep; deeper nesting is not followed.
constexpr int kMaxDepth = 64;

struct DocumentDeleter {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct ContextDeleter {
  void operator()(xmlParserCtxt* ctxt) const { xmlFreeParserCtxt(ctxt); }
};

std::string_view Name(const xmlNode* node) { return reinterpret_cast<const char*>(node->name); }

// Elements of the SVG namespace, or of none; editors' own elements
// (sodipodi:namedview, metadata's RDF) are not drawn.
bool IsSvgElement(const xmlNode* node) {
  if (node->type != XML_ELEMENT_NODE) return false;
  return !node->ns || !node->ns->href || std::strcmp(reinterpret_cast<const char*>(node->ns->href), kSvgNamespace) == 0;
}

// An attribute without a namespace (SVG's own); false when there is none.
bool Attribute(const xmlNode* node, const char* name, std::string& out) {
  xmlChar* value = xmlGetNoNsProp(node, reinterpret_cast<const xmlChar*>(name));
  if (!value) return false;
  out = reinterpret_cast<const char*>(value);
  xmlFree(value);
  return true;
}

class Reader {
 public:
  explicit Reader(LayoutDrawing& out) : m_out(out) {}

  void ReadRoot(const xmlNode* root) {
    ReadCanvas(root);
    Walk(root, Matrix(), 0);
  }

 private:
  void Problem(const std::string& text) { m_out.problems.push_back(text); }

  // A length attribute; missing is 0, as SVG's default.  False when present
  // but unreadable.
  bool Length(const xmlNode* node, const char* name, double& out) {
    std::string text;
    out = 0;
    if (!Attribute(node, name, text)) return true;
    return ParseLength(text, out);
  }

  void ReadCanvas(const xmlNode* root) {
    std::string text;
    if (Attribute(root, "viewBox", text)) {
      double v[4];
      if (ParseNumbers(text, v, 4) && v[2] > 0 && v[3] > 0) {
        m_out.canvas.Add(Point{v[0], v[1]});
        m_out.canvas.Add(Point{v[0] + v[2], v[1] + v[3]});
        return;
      }
      Problem("the drawing's viewBox \"" + text + "\" is not four numbers with a positive size");
    }
    double width = 0, height = 0;
    if (Length(root, "width", width) && Length(root, "height", height) && width > 0 && height > 0) {
      m_out.canvas.Add(Point{0, 0});
      m_out.canvas.Add(Point{width, height});
    }
  }

  // The element's own transform applied after its parent's; false when it
  // does not parse.
  bool Transform(const xmlNode* node, const Matrix& parent, Matrix& out) {
    std::string text;
    Matrix own;
    if (Attribute(node, "transform", text) && !ParseTransform(text, own)) return false;
    out = parent * own;
    return true;
  }

  std::string Id(const xmlNode* node) {
    std::string id;
    Attribute(node, "id", id);
    return id;
  }

  // The box of one element and everything inside it; *ok false when some
  // of its geometry could not be read.
  Box Bounds(const xmlNode* node, const Matrix& parent, int depth, bool& ok) {
    Box box;
    Matrix m;
    if (depth > kMaxDepth || !Transform(node, parent, m)) {
      ok = false;
      return box;
    }
    const std::string_view tag = Name(node);
    if (tag == "rect") {
      double x, y, w, h, rx, ry;
      ok &= Length(node, "x", x) && Length(node, "y", y) && Length(node, "width", w) && Length(node, "height", h) &&
            Length(node, "rx", rx) && Length(node, "ry", ry);
      box = RectBounds(x, y, w, h, rx, ry, m);
    } else if (tag == "circle") {
      double cx, cy, r;
      ok &= Length(node, "cx", cx) && Length(node, "cy", cy) && Length(node, "r", r);
      box = EllipseBounds(cx, cy, r, r, m);
    } else if (tag == "ellipse") {
      double cx, cy, rx, ry;
      ok &= Length(node, "cx", cx) && Length(node, "cy", cy) && Length(node, "rx", rx) && Length(node, "ry", ry);
      box = EllipseBounds(cx, cy, rx, ry, m);
    } else if (tag == "line") {
      double x1, y1, x2, y2;
      ok &= Length(node, "x1", x1) && Length(node, "y1", y1) && Length(node, "x2", x2) && Length(node, "y2", y2);
      box.Add(m.Apply(Point{x1, y1}));
      box.Add(m.Apply(Point{x2, y2}));
    } else if (tag == "path" || tag == "polygon" || tag == "polyline") {
      std::string data;
      bool complete = true;
      if (tag == "path" && Attribute(node, "d", data)) box = PathBounds(data, m, &complete);
      if (tag != "path" && Attribute(node, "points", data)) box = PointsBounds(data, m, &complete);
      ok &= complete;
    } else if (tag == "g" || tag == "a" || tag == "svg" || tag == "switch") {
      for (const xmlNode* child = node->children; child; child = child->next)
        if (IsSvgElement(child)) box.Add(Bounds(child, m, depth + 1, ok));
    }
    return box;
  }

  // Finds the controls below node.
  void Walk(const xmlNode* node, const Matrix& parent, int depth) {
    if (depth > kMaxDepth) {
      if (!m_tooDeep) Problem("elements nested deeper than " + std::to_string(kMaxDepth) + " levels are not read");
      m_tooDeep = true;
      return;
    }
    const std::string id = Id(node);
    if (IsControlId(id)) {
      bool ok = true;
      const Box box = Bounds(node, parent, depth, ok);
      if (m_out.controls.count(id)) {
        Problem(id + " appears twice; the first one counts");
      } else if (!ok) {
        Problem(id + " has geometry that cannot be read");
      } else if (box.empty || !std::isfinite(box.left) || !std::isfinite(box.top) || !std::isfinite(box.right) ||
                 !std::isfinite(box.bottom)) {
        Problem(id + " has no shape");
      } else {
        m_out.controls[id] = box;
      }
      return;
    }
    Matrix m;
    if (!Transform(node, parent, m)) {
      // Whatever lies inside cannot be placed.
      for (const xmlNode* child = node->children; child; child = child->next)
        if (IsSvgElement(child)) ReportUnplaceable(child, depth + 1);
      return;
    }
    for (const xmlNode* child = node->children; child; child = child->next)
      if (IsSvgElement(child)) Walk(child, m, depth + 1);
  }

  void ReportUnplaceable(const xmlNode* node, int depth) {
    if (depth > kMaxDepth) return;
    const std::string id = Id(node);
    if (IsControlId(id)) {
      Problem(id + " lies under a transform that cannot be read");
      return;
    }
    for (const xmlNode* child = node->children; child; child = child->next)
      if (IsSvgElement(child)) ReportUnplaceable(child, depth + 1);
  }

  LayoutDrawing& m_out;
  bool m_tooDeep = false;
};

bool ReadDocument(xmlDoc* doc, xmlParserCtxt* ctxt, LayoutDrawing& out, std::string& error) {
  if (!doc) {
    const xmlError* last = xmlCtxtGetLastError(ctxt);
    error = last && last->message ? last->message : "not an XML document";
    while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
    return false;
  }
  const xmlNode* root = xmlDocGetRootElement(doc);
  if (!root || Name(root) != "svg" || !IsSvgElement(root)) {
    error = "not an SVG drawing";
    return false;
  }
  out = LayoutDrawing();
  Reader(out).ReadRoot(root);
  return true;
}

// No network, no entity substitution and no DTD loading: a drawing names
// nothing outside itself.  Errors go to the context, not to standard error.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

}  // namespace

bool IsControlId(std::string_view id) {
  auto capitals = [](std::string_view rest, size_t most) {
    if (rest.empty() || rest.size() > most) return false;
    for (char c : rest)
      if (c < 'A' || c > 'Z') return false;
    return true;
  };
  auto number = [](std::string_view rest) {
    if (rest.size() > 1) return false;
    return rest.empty() || (rest[0] >= '1' && rest[0] <= '9');
  };
  if (id.substr(0, 6) == "Button") return capitals(id.substr(6), 2);
  if (id.substr(0, 4) == "Ring") return number(id.substr(4));
  if (id.substr(0, 5) == "Strip") return number(id.substr(5));
  return false;
}

bool ReadLayoutDrawing(const std::string& path, LayoutDrawing& out, std::string& error) {
  // Read here rather than by libxml2, whose input layer reports a missing
  // file on standard error.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  std::string text(kMaxDrawingSize + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  if (in.bad()) {
    error = "cannot read " + path;
    return false;
  }
  return ParseLayoutDrawing(text, out, error);
}

// libxml2 reports a few errors (a damaged encoding) through its generic
// handler, which prints them; while a drawing is parsed they are only kept
// in the context.  The handler is the calling thread's own.
class QuietGenericErrors {
 public:
  QuietGenericErrors() : m_handler(xmlGenericError), m_context(xmlGenericErrorContext) {
    xmlSetGenericErrorFunc(nullptr, &Ignore);
  }
  ~QuietGenericErrors() { xmlSetGenericErrorFunc(m_context, m_handler); }
  QuietGenericErrors(const QuietGenericErrors&) = delete;
  QuietGenericErrors& operator=(const QuietGenericErrors&) = delete;

 private:
  static void Ignore(void*, const char*, ...) {}
  xmlGenericErrorFunc m_handler;
  void* m_context;
};

bool ParseLayoutDrawing(std::string_view text, LayoutDrawing& out, std::string& error) {
  if (text.size() > kMaxDrawingSize) {
    error = "too large for a layout drawing";
    return false;
  }
  std::unique_ptr<xmlParserCtxt, ContextDeleter> ctxt(xmlNewParserCtxt());
  if (!ctxt) {
    error = "out of memory";
    return false;
  }
  const QuietGenericErrors quiet;
  std::unique_ptr<xmlDoc, DocumentDeleter> doc(xmlCtxtReadMemory(ctxt.get(), text.data(), static_cast<int>(text.size()),
                                                                 "drawing.svg", nullptr, kParseOptions));
  return ReadDocument(doc.get(), ctxt.get(), out, error);
}

}  // namespace corvane::tablet
