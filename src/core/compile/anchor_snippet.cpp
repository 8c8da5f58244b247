/*
 * Builds the HTML snippet for a server-side map: credit and address comments, instructions, then
 * an anchor from the script path and map file name wrapping an ISMAP image tag. Each piece of user
 * text is first passed to NoteUnencodable with a label and the encoding_error pointer; the text is
 * built regardless.
 */
#include "core/compile/anchor_snippet.h"

#include "core/compile/client_writer.h"

namespace zm {

CompileText WriteAnchorSnippet(const ImagemapProperties& props, const std::string& image_file_name,
                               const std::string& map_file_title) {
  CompileText out;
  std::string* err = &out.encoding_error;
  NoteUnencodable(props.script_path, "script path", err);
  NoteUnencodable(map_file_title, "map file name", err);
  NoteUnencodable(image_file_name, "image file name", err);
  NoteUnencodable(ImageTagAttributes(props), "image properties", err);

  const std::string crlf = "\r\n";
  std::string& t = out.text;
  t += HtmlCreditComment() + crlf;
  t += HtmlAddressComment() + crlf;
  t += "<!-- Please enter the path to your map server script and your full map file path name. -->" + crlf;
  t += "<!-- e.g <A HREF=\"/cgi-bin/htimage/~pellwick/test.map\"> -->" + crlf;
  t += "<!-- where '/cgi-bin/htimage' is the script path and '/~pellwick/test.map' is the map file path -->" +
       crlf;
  t += crlf;
  // The slash is added only with a script path: "/cgi-bin/x" and "a.map" give "/cgi-bin/x/a.map",
  // an empty path just "a.map".
  std::string script = props.script_path.empty() ? std::string() : props.script_path + "/";
  t += "<A HREF=\"" + script + map_file_title + "\">" + crlf;
  t += "<IMG SRC=\"" + image_file_name + "\"" + ImageTagAttributes(props) + " ISMAP>" + crlf;
  t += "</A>" + crlf;
  return out;
}

}  // namespace zm
