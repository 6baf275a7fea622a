// The text files of the demo data: resource groups, server list, string tables and the XML
// documents of the data pack.

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "demo/DemoData.h"
#include "demo/DemoMatch.h"
#include "demo/DemoScenes.h"
#include "demo/DemoScreens.h"
#include "net/SocketErrorTexts.h"
#include "platform/StringTable.h"

namespace demo {

namespace {

// The resource groups and the folders they read, below the data folder.
const struct {
    const char* name;
    const char* location;
} kGroups[] = {
    // A folder of its own: a group over "Resource/" itself would claim the files of every group
    // the game makes later (they would stay with a group nobody loads).
    {"General", "Resource/general/"},
    {"GUI", "Resource/gui/"},
    {"Image", "Resource/image/"},
    {"Font", "Resource/font/"},
    {"Sound", "Resource/sound/"},
    {"Map", "Resource/map/"},
    {"Animation", "Resource/animation/"},
    // Loaded and unloaded by the game itself; the models' group is the game's own.
    {"System", "Resource/system/"},
};

// The numeric tuning ids the application loads, with a plain value each: kick powers and
// deviation angles small and even, so a demo match plays calmly. Each kick kind's pair x21, x22
// is its launch elevation in degrees per unit of power and at no power: shots rise a few
// degrees, passes a little more. The aimed shot at the goal (the space key's with the ball, and
// the computer players' near the keeper) flies with the power of a fully charged kick (810, some
// 60 with the demo figure's attributes); one with no opponent within a metre (811) goes at least
// 60 % of the way from the keeper to the post he leaves open (812).
const struct {
    int first, last;
    float value;
} kTuningRanges[] = {
    {101, 105, 1.0f}, {111, 116, 2.0f}, {121, 121, 0.05f},   {122, 122, 3.0f},   {131, 133, 1.0f},
    {201, 207, 1.0f}, {211, 216, 2.0f}, {221, 221, 0.05f},   {222, 222, 5.0f},   {231, 233, 1.0f},
    {301, 305, 1.0f}, {311, 316, 2.0f}, {321, 321, 0.05f},   {322, 322, 6.0f},   {331, 333, 1.0f},
    {401, 402, 1.5f}, {501, 503, 1.0f}, {511, 516, 1.0f},    {521, 521, 0.05f},  {522, 522, 8.0f},
    {601, 603, 1.0f}, {611, 616, 2.0f}, {621, 621, 0.05f},   {622, 622, 8.0f},   {631, 635, 0.5f},
    {701, 701, 1.0f}, {801, 805, 2.0f}, {807, 809, 1.0f},    {810, 810, 60.0f},  {811, 811, 1.0f},
    {812, 812, 0.6f}, {900, 902, 2.0f}, {1000, 1005, 15.0f}, {1101, 1104, 5.0f},
};

std::string Attribute(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The whole area of the window.
const char kWholeArea[] =
    "<Area><Dim type=\"LeftEdge\"><AbsoluteDim value=\"0\"/></Dim>"
    "<Dim type=\"TopEdge\"><AbsoluteDim value=\"0\"/></Dim>"
    "<Dim type=\"Width\"><UnifiedDim scale=\"1\" type=\"Width\"/></Dim>"
    "<Dim type=\"Height\"><UnifiedDim scale=\"1\" type=\"Height\"/></Dim></Area>";

// A look of a button-based window whose every state draws one skin picture over the window,
// with the caption (the layouts' "Text" property) and the window's own text (what the screens
// write: a character's name, a count) centred on it, and the image and colour properties the
// game's screens set on buttons and pictures. A window carries one of the two texts. Without
// pictures it is a label: texts only, over whatever lies below.
std::string ButtonLook(const char* name, const char* const images[4]) {
    std::string xml = std::string("  <WidgetLook name=\"") + name + "\">\n";
    for (const char* property :
         {"Text", "NormalImage", "HoverImage", "PushedImage", "DisabledImage", "Image", "TextColor"})
        xml += std::string("    <PropertyDefinition name=\"") + property + "\" initialValue=\"\"/>\n";
    const char* const states[4] = {"Normal", "Hover", "Pushed", "Disabled"};
    for (int i = 0; i < 4; ++i) {
        xml += std::string("    <ImagerySection name=\"") + states[i] + "\">\n";
        if (images != nullptr)
            xml +=
                std::string("      <ImageryComponent>") + kWholeArea +
                "<Image imageSet=\"DemoSkin\" image=\"" + images[i] +
                "\"/><VertFormat type=\"Stretched\"/><HorzFormat type=\"Stretched\"/></ImageryComponent>\n";
        xml += "    </ImagerySection>\n";
    }
    const std::string centred = "<VertFormat type=\"CentreAligned\"/><HorzFormat type=\"CentreAligned\"/>";
    xml += std::string("    <ImagerySection name=\"label\">\n      <TextComponent>") + kWholeArea +
           "<TextProperty name=\"Text\"/>" + centred + "</TextComponent>\n      <TextComponent>" +
           kWholeArea + centred + "</TextComponent>\n    </ImagerySection>\n";
    for (const char* state : states) {
        xml += std::string("    <StateImagery name=\"") + state + "\">\n      <Layer><Section section=\"" +
               state + "\"/><Section section=\"label\"/></Layer>\n    </StateImagery>\n";
    }
    return xml + "  </WidgetLook>\n";
}

// The caret: a line two pixels wide at the left of the place the edit box gives it (the box
// gives the rest of its text area from the caret on).
const char kCaretArea[] =
    "<Area><Dim type=\"LeftEdge\"><AbsoluteDim value=\"0\"/></Dim>"
    "<Dim type=\"TopEdge\"><AbsoluteDim value=\"0\"/></Dim>"
    "<Dim type=\"Width\"><AbsoluteDim value=\"2\"/></Dim>"
    "<Dim type=\"Height\"><UnifiedDim scale=\"1\" type=\"Height\"/></Dim></Area>";

// The edit box's look: its field picture in every state, the caret and the selection, the text
// dark on the light field and light on the selection. The text area keeps off the field's frame.
std::string EditboxLook() {
    const char textArea[] =
        "<Area><Dim type=\"LeftEdge\"><AbsoluteDim value=\"4\"/></Dim>"
        "<Dim type=\"TopEdge\"><AbsoluteDim value=\"1\"/></Dim>"
        "<Dim type=\"RightEdge\"><UnifiedDim scale=\"1\" offset=\"-4\" type=\"Width\"/></Dim>"
        "<Dim type=\"BottomEdge\"><UnifiedDim scale=\"1\" offset=\"-1\" type=\"Height\"/></Dim></Area>";
    std::string xml =
        "  <WidgetLook name=\"Orvo/Editbox\">\n"
        "    <PropertyDefinition name=\"NormalTextColor\" initialValue=\"FF101820\"/>\n"
        "    <PropertyDefinition name=\"SelectedTextColor\" initialValue=\"FFFFFFFF\"/>\n"
        "    <NamedArea name=\"TextArea\">" +
        std::string(textArea) + "</NamedArea>\n";
    for (const auto& [section, image] :
         {std::pair{"field", "EditBox"}, {"Carat", "Caret"}, {"selection", "Selection"}}) {
        const std::string area = std::string(section) == "Carat" ? kCaretArea : kWholeArea;
        xml += std::string("    <ImagerySection name=\"") + section + "\">\n      <ImageryComponent>" + area +
               "<Image imageSet=\"DemoSkin\" image=\"" + image +
               "\"/><VertFormat type=\"Stretched\"/><HorzFormat type=\"Stretched\"/></ImageryComponent>\n"
               "    </ImagerySection>\n";
    }
    for (const char* state : {"Enabled", "ReadOnly", "Disabled"})
        xml += std::string("    <StateImagery name=\"") + state +
               "\">\n      <Layer><Section section=\"field\"/></Layer>\n    </StateImagery>\n";
    for (const char* state : {"ActiveSelection", "InactiveSelection"})
        xml += std::string("    <StateImagery name=\"") + state +
               "\">\n      <Layer><Section section=\"selection\"/></Layer>\n    </StateImagery>\n";
    return xml + "  </WidgetLook>\n";
}

// A look that draws one skin picture over the whole window in each of the named states.
std::string PictureLook(const char* name, const std::vector<std::pair<const char*, const char*>>& states) {
    std::string xml = std::string("  <WidgetLook name=\"") + name + "\">\n";
    for (const auto& [state, image] : states) {
        xml += std::string("    <StateImagery name=\"") + state + "\">\n      <Layer><Section section=\"" +
               state + "\"/></Layer>\n    </StateImagery>\n    <ImagerySection name=\"" + state + "\">\n";
        if (*image != 0)
            xml +=
                std::string("      <ImageryComponent>") + kWholeArea +
                "<Image imageSet=\"DemoSkin\" image=\"" + image +
                "\"/><VertFormat type=\"Stretched\"/><HorzFormat type=\"Stretched\"/></ImageryComponent>\n";
        xml += "    </ImagerySection>\n";
    }
    return xml + "  </WidgetLook>\n";
}

// The check box: a square box at its left, ticked when selected, and its caption beside it.
std::string CheckboxLook() {
    const char box[] =
        "<Area><Dim type=\"LeftEdge\"><AbsoluteDim value=\"0\"/></Dim>"
        "<Dim type=\"TopEdge\"><AbsoluteDim value=\"0\"/></Dim>"
        "<Dim type=\"Width\"><UnifiedDim scale=\"1\" type=\"Height\"/></Dim>"
        "<Dim type=\"Height\"><UnifiedDim scale=\"1\" type=\"Height\"/></Dim></Area>";
    const char caption[] =
        "<Area><Dim type=\"LeftEdge\"><UnifiedDim scale=\"1\" offset=\"6\" type=\"Height\"/></Dim>"
        "<Dim type=\"TopEdge\"><AbsoluteDim value=\"0\"/></Dim>"
        "<Dim type=\"RightEdge\"><UnifiedDim scale=\"1\" type=\"Width\"/></Dim>"
        "<Dim type=\"Height\"><UnifiedDim scale=\"1\" type=\"Height\"/></Dim></Area>";
    std::string xml =
        "  <WidgetLook name=\"Orvo/Checkbox\">\n    <PropertyDefinition name=\"Text\" initialValue=\"\"/>\n";
    for (const auto& [section, image] : {std::pair{"off", "CheckOff"}, {"on", "CheckOn"}})
        xml += std::string("    <ImagerySection name=\"") + section + "\">\n      <ImageryComponent>" + box +
               "<Image imageSet=\"DemoSkin\" image=\"" + image +
               "\"/><VertFormat type=\"Stretched\"/><HorzFormat type=\"Stretched\"/></ImageryComponent>\n"
               "      <TextComponent>" +
               caption +
               "<TextProperty name=\"Text\"/><VertFormat type=\"CentreAligned\"/><HorzFormat "
               "type=\"LeftAligned\"/>"
               "</TextComponent>\n    </ImagerySection>\n";
    for (const char* state : {"Normal", "Hover", "Pushed", "PushedOff", "Disabled"})
        for (const auto& [prefix, section] : {std::pair{"", "off"}, {"Selected", "on"}})
            xml += std::string("    <StateImagery name=\"") + prefix + state +
                   "\">\n      <Layer><Section section=\"" + section + "\"/></Layer>\n    </StateImagery>\n";
    return xml + "  </WidgetLook>\n";
}

// The two scroll bars of a text or a list, along its right and its bottom edge: the bars' own
// types, which take their looks as they are made (before they make their parts).
std::string ScrollbarChildren() {
    const char vertical[] =
        "<Area><Dim type=\"LeftEdge\"><UnifiedDim scale=\"1\" offset=\"-16\" type=\"Width\"/></Dim>"
        "<Dim type=\"TopEdge\"><AbsoluteDim value=\"0\"/></Dim>"
        "<Dim type=\"Width\"><AbsoluteDim value=\"16\"/></Dim>"
        "<Dim type=\"BottomEdge\"><UnifiedDim scale=\"1\" offset=\"-16\" type=\"Height\"/></Dim></Area>";
    const char horizontal[] =
        "<Area><Dim type=\"LeftEdge\"><AbsoluteDim value=\"0\"/></Dim>"
        "<Dim type=\"TopEdge\"><UnifiedDim scale=\"1\" offset=\"-16\" type=\"Height\"/></Dim>"
        "<Dim type=\"RightEdge\"><UnifiedDim scale=\"1\" offset=\"-16\" type=\"Width\"/></Dim>"
        "<Dim type=\"Height\"><AbsoluteDim value=\"16\"/></Dim></Area>";
    return std::string(
               "    <Child type=\"Orvo/FacVScrollbarSmallBlue\" nameSuffix=\"__auto_vscrollbar__\">") +
           vertical + "</Child>\n" +
           "    <Child type=\"Orvo/FacHScrollbarSmallBlue\" nameSuffix=\"__auto_hscrollbar__\">" +
           horizontal + "</Child>\n";
}

// The multi-line texts: light words straight on what lies below (the screens' texts on their
// panels), or, for the texts a player writes, dark words on the edit box's field; both with the
// caret and the selection.
std::string MultiLineLook(const char* name, bool field) {
    std::string xml = std::string("  <WidgetLook name=\"") + name + "\">\n" +
                      "    <PropertyDefinition name=\"NormalTextColor\" initialValue=\"" +
                      (field ? "FF101820" : "FFFFFFFF") + "\"/>\n" +
                      "    <PropertyDefinition name=\"SelectedTextColor\" initialValue=\"FFFFFFFF\"/>\n" +
                      "    <PropertyDefinition name=\"ActiveSelectionColor\" initialValue=\"FF3C6EC8\"/>\n" +
                      "    <PropertyDefinition name=\"InactiveSelectionColor\" initialValue=\"FF5A6E8C\"/>\n";
    xml += std::string("    <ImagerySection name=\"field\">\n");
    if (field)
        xml += std::string("      <ImageryComponent>") + kWholeArea +
               "<Image imageSet=\"DemoSkin\" image=\"EditBox\"/><VertFormat type=\"Stretched\"/>"
               "<HorzFormat type=\"Stretched\"/></ImageryComponent>\n";
    xml +=
        std::string("    </ImagerySection>\n    <ImagerySection name=\"Carat\">\n      <ImageryComponent>") +
        kCaretArea +
        "<Image imageSet=\"DemoSkin\" image=\"Caret\"/><VertFormat type=\"Stretched\"/>"
        "<HorzFormat type=\"Stretched\"/></ImageryComponent>\n    </ImagerySection>\n";
    for (const char* state : {"Enabled", "ReadOnly", "Disabled"})
        xml += std::string("    <StateImagery name=\"") + state +
               "\">\n      <Layer><Section section=\"field\"/></Layer>\n    </StateImagery>\n";
    // Its two scroll bars along the right and the bottom edge, as a text without a look has them.
    return xml + ScrollbarChildren() + "  </WidgetLook>\n";
}

// A scroll bar: a step button at each end, as long as the bar is thick, the thumb between them,
// free to slide along the bar, and the track it slides on, drawn with the picture the screens
// name ("ThumbTrackAreaImage") down the middle of the room between the buttons. The screens'
// thumb pictures are kept as properties the thumb's own look does not use.
std::string ScrollbarLook(const char* name, bool vertical) {
    const char* const thick = vertical ? "Width" : "Height";
    const char* const length = vertical ? "Height" : "Width";
    auto unified = [](float scale, const char* type) {
        char text[96];
        std::snprintf(text, sizeof text, "<UnifiedDim scale=\"%g\" type=\"%s\"/>", double(scale), type);
        return std::string(text);
    };
    // The length less n thicknesses.
    auto less = [&](float n) {
        return std::string("<UnifiedDim scale=\"1\" type=\"") + length + "\"><DimOperator op=\"Subtract\"/>" +
               unified(n, thick) + "</UnifiedDim>";
    };
    // An area given across the bar (place, size) and along it (place, size).
    auto area = [&](const std::string& acrossAt, const std::string& across, const std::string& alongAt,
                    const std::string& along) {
        const std::string& left = vertical ? acrossAt : alongAt;
        const std::string& top = vertical ? alongAt : acrossAt;
        const std::string& width = vertical ? across : along;
        const std::string& height = vertical ? along : across;
        return "<Area><Dim type=\"LeftEdge\">" + left + "</Dim><Dim type=\"TopEdge\">" + top +
               "</Dim><Dim type=\"Width\">" + width + "</Dim><Dim type=\"Height\">" + height +
               "</Dim></Area>";
    };
    const std::string zero = "<AbsoluteDim value=\"0\"/>", one = unified(1, thick);
    std::string xml = std::string("  <WidgetLook name=\"") + name + "\">\n" +
                      "    <PropertyDefinition name=\"ThumbTrackAreaImage\" "
                      "initialValue=\"set:Default image:small_stick\" redrawOnWrite=\"true\"/>\n";
    for (const char* thumb : {"NormalThumbImage", "HoverThumbImage", "PushedThumbImage"})
        xml += std::string("    <PropertyDefinition name=\"") + thumb + "\" initialValue=\"\"/>\n";
    xml += std::string("    <Property name=\"VerticalScrollbar\" value=\"") + (vertical ? "True" : "False") +
           "\"/>\n    <NamedArea name=\"ThumbTrackArea\">" + area(zero, one, one, less(2)) + "</NamedArea>\n";
    xml += "    <Child type=\"Orvo/Button\" nameSuffix=\"__auto_decbtn__\">" + area(zero, one, zero, one) +
           "</Child>\n";
    xml += "    <Child type=\"Orvo/Button\" nameSuffix=\"__auto_incbtn__\">" + area(zero, one, less(1), one) +
           "</Child>\n";
    xml += "    <Child type=\"Orvo/Thumb\" nameSuffix=\"__auto_thumb__\">" + area(zero, one, one, one) +
           "<Property name=\"" + (vertical ? "VertFree" : "HorzFree") + "\" value=\"True\"/></Child>\n";
    xml += "    <ImagerySection name=\"track\">\n      <ImageryComponent>" +
           area(unified(0.3f, thick), unified(0.4f, thick), one, less(2)) +
           "<ImageProperty name=\"ThumbTrackAreaImage\"/><VertFormat type=\"Stretched\"/>"
           "<HorzFormat type=\"Stretched\"/></ImageryComponent>\n    </ImagerySection>\n";
    for (const char* state : {"Enabled", "Disabled"})
        xml += std::string("    <StateImagery name=\"") + state +
               "\">\n      <Layer><Section section=\"track\"/></Layer>\n    </StateImagery>\n";
    return xml + "  </WidgetLook>\n";
}

// The drop list of a combo box: its rows on the panel's picture, so that what it drops over
// does not show through, and its scroll bars along its right and bottom edges.
std::string DropListLook() {
    std::string xml =
        std::string("  <WidgetLook name=\"Orvo/DropList\">\n    <ImagerySection name=\"field\">\n") +
        "      <ImageryComponent>" + kWholeArea +
        "<Image imageSet=\"DemoSkin\" image=\"Panel\"/><VertFormat type=\"Stretched\"/>"
        "<HorzFormat type=\"Stretched\"/></ImageryComponent>\n    </ImagerySection>\n";
    for (const char* state : {"Enabled", "Disabled"})
        xml += std::string("    <StateImagery name=\"") + state +
               "\">\n      <Layer><Section section=\"field\"/></Layer>\n    </StateImagery>\n";
    return xml + ScrollbarChildren() + "  </WidgetLook>\n";
}

// ---- Menu entries ----
// A menu's entry (kMenuEntryType): the edit box's light field with the window's text centred
// on it in the colour of its "TextColor" property, which the screens set per entry (a dark blue
// for one that can be chosen, a grey for one that cannot).
std::string MenuEntryLook() {
    std::string xml =
        "  <WidgetLook name=\"Orvo/MenuEntry\">\n"
        "    <PropertyDefinition name=\"TextColor\" initialValue=\"FF0044AB\"/>\n"
        "    <ImagerySection name=\"entry\">\n      <ImageryComponent>" +
        std::string(kWholeArea) +
        "<Image imageSet=\"DemoSkin\" image=\"EditBox\"/><VertFormat type=\"Stretched\"/>"
        "<HorzFormat type=\"Stretched\"/></ImageryComponent>\n      <TextComponent>" +
        kWholeArea +
        "<ColorProperty name=\"TextColor\"/><VertFormat type=\"CentreAligned\"/>"
        "<HorzFormat type=\"CentreAligned\"/></TextComponent>\n    </ImagerySection>\n";
    for (const char* state : {"Normal", "Hover", "Pushed", "Disabled"})
        xml += std::string("    <StateImagery name=\"") + state +
               "\">\n      <Layer><Section section=\"entry\"/></Layer>\n    </StateImagery>\n";
    return xml + "  </WidgetLook>\n";
}

std::string DemoFacade() {
    static const char* const buttons[4] = {"ButtonNormal", "ButtonHover", "ButtonPushed", "ButtonDisabled"};
    static const char* const panels[4] = {"Panel", "Panel", "Panel", "Panel"};
    // The check box: its box, ticked when selected; the scroll bars' thumb.
    const std::string checkbox = CheckboxLook();
    const std::string thumb = PictureLook("Orvo/Thumb", {{"Normal", "ScrollThumb"},
                                                         {"Hover", "ScrollThumb"},
                                                         {"Pushed", "ScrollThumb"},
                                                         {"PushedOff", "ScrollThumb"},
                                                         {"Disabled", "ScrollThumb"}});
    return "<?xml version=\"1.0\"?>\n<Facade>\n" + ButtonLook("Orvo/Button", buttons) +
           ButtonLook("Orvo/Panel", panels) + ButtonLook("Orvo/Label", nullptr) + EditboxLook() + checkbox +
           thumb + ScrollbarLook("Orvo/VScrollbar", true) + ScrollbarLook("Orvo/HScrollbar", false) +
           DropListLook() + MultiLineLook("Orvo/MultiLineText", false) +
           MultiLineLook("Orvo/MultiLineField", true) + MenuEntryLook() + "</Facade>\n";
}

// The mappings of the window types whose looks this skin gives beyond the button, panel, label
// and edit box: the check box, the multi-line texts, the layouts' scroll bars, and the parts the
// drop list and the scroll bars make of themselves (their buttons, thumb and field), which take
// the looks of their kind. The combo box and the lists keep no look: without one they lay their
// parts out themselves (the drop list's and a multi-line text's scroll bars take theirs from
// their look).
std::string Mappings() {
    const char* const mappings[][3] = {
        {"Orvo/FacCheckbox", "Orvo/Checkbox", "Orvo/Checkbox"},
        {"Orvo/Checkbox", "Orvo/Checkbox", "Orvo/Checkbox"},
        {"Orvo/Thumb", "Orvo/Thumb", "Orvo/Thumb"},
        {"Orvo/Button", "Orvo/Button", "Orvo/Button"},
        {"Orvo/Editbox", "Orvo/Editbox", "Orvo/Editbox"},
        {"Orvo/FacMultiLineEditbox", "Orvo/MultiLineEditbox", "Orvo/MultiLineText"},
        {"Orvo/FacMultiLineEditboxH", "Orvo/MultiLineEditbox", "Orvo/MultiLineText"},
        {"Orvo/FacMultiLineEditbox2", "Orvo/MultiLineEditbox", "Orvo/MultiLineField"},
        {"Orvo/FacVScrollbarBigBlue", "Orvo/Scrollbar", "Orvo/VScrollbar"},
        {"Orvo/FacVScrollbarSmallBlue", "Orvo/Scrollbar", "Orvo/VScrollbar"},
        {"Orvo/FacHScrollbarSmallBlue", "Orvo/Scrollbar", "Orvo/HScrollbar"},
        {"Orvo/ComboDropList", "Orvo/ComboDropList", "Orvo/DropList"},
        {kMenuEntryType, "Orvo/Button", "Orvo/MenuEntry"},
    };
    std::string xml;
    for (const auto& mapping : mappings)
        xml += std::string("  <FacadeMapping WindowType=\"") + mapping[0] + "\" TargetType=\"" + mapping[1] +
               "\" LookNFeel=\"" + mapping[2] + "\"/>\n";
    return xml;
}

// A scheme of a name only: the screens' schemes 0 to 25 and the others the GUI loads, which
// the demo's screens need nothing from beyond the system scheme.
std::string NamedScheme(const std::string& name) {
    return "<GUIScheme Name=\"" + name + "\"/>\n";
}

}  // namespace

std::string ResourcesXml(const Options& options) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Resources>\n  <Plugins>\n    <Location>" +
                      Attribute(options.pluginFolder) + "</Location>\n  </Plugins>\n  <ResourceGroups>\n";
    for (const auto& group : kGroups) {
        xml += "    <ResourceGroup Name=\"" + std::string(group.name) + "\">\n      <Location>" +
               group.location + "</Location>\n    </ResourceGroup>\n";
    }
    return xml + "  </ResourceGroups>\n</Resources>\n";
}

std::string ServerList(const Options& options) {
    const std::string port = std::to_string(options.serverPort);
    return "http://" + options.serverAddress + "/\n" + "Local " + options.serverAddress + " " + port +
           "\nend 0.0.0.0 0\n";
}

std::string LanguageTable() {
    platform::StringTableWriter writer;
    const struct {
        uint32_t id;
        const char* text;
    } texts[] = {
        {5, "800 x 600"},
        {6, "1024 x 768"},
        {7, "1280 x 960"},
        {8, "1600 x 1200"},
        {21, "times.ttf"},
        {22, "times_%d"},
        // The installation's addresses: the fatal error's help page, the crash reports'
        // recipient (the crash reporter sends nothing) and the top-up page of the menu.
        {33, "http://127.0.0.1/help"},
        {40, "http://127.0.0.1/forgot"},
        {41, "http://127.0.0.1/register"},
        {100, "crash-reports@127.0.0.1"},
        {105, "Please start the game through the launcher."},
        {109, "1033"},
        {110, "The match could not be set up with the other players. The game ends; please start it again."},
        {111, "Connection error"},
        {150, "0"},
        {208, "This version of the game is out of date: please update it."},
        // The connection's failures that a message box tells during a session.
        {212, "Error : connect error"},
        {216, "Vant %d.%d.%d.%d%s"},
        // The log-on refusals whose texts the program's own table leaves as their names.
        {240, "The log-on failed, please try it later."},
        {241, "Your ID or Password is wrong."},
        {242, "Your account is not activated yet."},
        {619, "http://127.0.0.1/charge"},
        {1206, "System"},
        // A player's counts on the cards: games, win rate (none without games; in tenths of a
        // percent, as the status screen shows it), goals, assists, matches left early, wins.
        {2106, "%d"},
        {2107, "%.1f%%"},
        {2108, "0%%"},
        {2109, "%d"},
        {2110, "%d"},
        {2111, "%d"},
        {2113, "%d"},
        // The loading screen's state of each seat: still loading, or done and waiting.
        {3800, "Loading"},
        {3801, "Waiting"},
        // The maps' display names (9000 + map id), for the room screens' map choice.
        {9001, "Demo Pitch"},
        {9002, "Han River"},
        {9003, "Shaolin Temple"},
        {9004, "Mexico Beach"},
        {9005, "Training Ground"},
        {9006, "Mission Ground"},
        // The achievements' texts (AchieveTips.xml).
        {30010, "Matches to play for the Regular's badge: %d."},
        {30011, "Goals to score for the Striker's badge: %d."},
        // The mission screen's questions and notes.
        {1347, "Do you want to quit this mission and go back to Mission Selection?"},
        {1348, "Not Complete"},
        {1364,
         "Please finish first 6 basic mission, then you can go back to lobby and play with other players."},
        {1365,
         "Please finish first 6 basic mission, then you can go back to lobby and play with other players."},
        {1373, "Do you want to go back to lobby and play with other players."},
        // A quest's progress words and the questions of its give-up button.
        {45000, "Done"},
        {45001, "Failed"},
        {45003,
         "You will lose half of the coins spending if you quit halfway, do you really want to quit this "
         "quest?"},
        {45004,
         "You will lose full stars spending if you quit halfway, do you really want to quit this quest?"},
        {45005, "Do you really want to quit this quest?"},
        {45006, "Do you really want to quit this quest?"},
        // The connection's ends that are neither a closed connection nor a damaged message: a
        // server that stopped answering, one that took the log-on's connection and never
        // answered, and one that never sent the account's data the log-on waits for.
        {234, "You are disconnected from server: it stopped answering."},
        {235, "Error : the server does not answer"},
        {236, "The server did not send the data of your account, please try it later."},
    };
    for (const auto& text : texts) writer.Set(text.id, text.text);
    // A socket error of the connection, in the game's own words.
    for (const ONC::SocketErrorPlayerText& text : ONC::SocketErrorPlayerTexts())
        writer.Set(uint32_t(text.textId), text.text);
    for (const auto& [id, text] : ProgressTexts()) writer.Set(id, text);
    for (const auto& [id, text] : MatchPanelTexts()) writer.Set(id, text);
    for (const auto& [id, text] : MissionTexts()) writer.Set(id, text);
    for (const auto& [id, text] : ClubTexts()) writer.Set(id, text);
    for (const auto& [id, text] : ScreenTexts()) writer.Set(id, text);
    return writer.ToText();
}

std::string SettingsTable() {
    platform::StringTableWriter writer;
    for (const auto& range : kTuningRanges) {
        for (int id = range.first; id <= range.last; ++id) {
            char value[32];
            std::snprintf(value, sizeof value, "%g", double(range.value));
            writer.Set(uint32_t(id), value);
        }
    }
    return writer.ToText();
}

std::string FilterTable() {
    // Each list names its first and last pattern id; the demo lists one pattern each.
    platform::StringTableWriter writer;
    const struct {
        uint32_t firstId, lastId, pattern;
        const char* text;
    } lists[] = {{101, 102, 1001, "^GM"},
                 {10001, 10002, 11001, "badword"},
                 {20001, 20002, 21001, "badword"},
                 {30001, 30002, 31001, "badword"}};
    for (const auto& list : lists) {
        writer.Set(list.firstId, std::to_string(list.pattern));
        writer.Set(list.lastId, std::to_string(list.pattern));
        writer.Set(list.pattern, list.text);
    }
    return writer.ToText();
}

const std::map<std::string, std::string>& DemoSettings() {
    static const std::map<std::string, std::string> values = {
        {"version", "Orvo Demo"}, {"fps", "60"},      {"periodNumber", "2"},
        {"periodTime", "300"},    {"halfTime", "10"}, {"fadeTime", "3"},
    };
    return values;
}

std::map<std::string, std::string> PackDocuments() {
    std::map<std::string, std::string> docs;
    std::string setting = "<Setting>\n";
    for (const auto& [name, value] : DemoSettings())
        setting += "  <Item name=\"" + name + "\" value=\"" + Attribute(value) + "\"/>\n";
    docs[kSettingDocument] = setting + "</Setting>\n";

    docs[kBgmDocument] =
        "<ROOT>\n  <BGM Name=\"GUI\" File=\"Resource\\sound\\BGM_GUI.ogg\"/>\n"
        "  <BGM Name=\"Win\" File=\"Resource\\sound\\BGM_Win.wav\"/>\n"
        "  <BGM Name=\"Lose\" File=\"Resource\\sound\\BGM_Lose.wav\"/>\n"
        "  <BGM Name=\"Draw\" File=\"Resource\\sound\\BGM_Draw.wav\"/>\n"
        "  <BGM Name=\"pitch\" File=\"Resource\\sound\\BGM_GUI.ogg\"/>\n</ROOT>\n";

    // The cursor picture holds four 32 x 32 states side by side: normal, hover, pressed, drag.
    std::string mouse = "<Mouse>\n  <Texture file=\"demo_cursor.png\"/>\n";
    for (int state = 0; state < 4; ++state) {
        char line[256];
        std::snprintf(line, sizeof line,
                      "  <State index=\"%d\">\n    <UV u1=\"%g\" v1=\"0\" u2=\"%g\" v2=\"1\"/>\n"
                      "    <Location x=\"0\" y=\"0\" w=\"32\" h=\"32\"/>\n  </State>\n",
                      state, state * 0.25, (state + 1) * 0.25);
        mouse += line;
    }
    // What a drag carries sits below and right of the pointer's tip, clear of the arrow.
    docs[kMouseDocument] = mouse +
                           "  <Drag file=\"demo_drag.png\">\n    <UV u1=\"0\" v1=\"0\" u2=\"1\" v2=\"1\"/>\n"
                           "    <Location x=\"10\" y=\"12\" w=\"16\" h=\"16\"/>\n  </Drag>\n</Mouse>\n";

    // The GUI: one image set over the skin picture, the font, and the scheme naming both.
    std::string images =
        "<ImageSet Name=\"DemoSkin\" Imagefile=\"demo_skin.png\" ResourceGroup=\"GUI\" "
        "NativeHorzRes=\"800\" NativeVertRes=\"600\">\n";
    const struct {
        const char* name;
        int x, y, w, h;
    } areas[] = {
        {"ButtonNormal", 0, 0, 64, 24},     {"ButtonHover", 64, 0, 64, 24}, {"ButtonPushed", 0, 24, 64, 24},
        {"ButtonDisabled", 64, 24, 64, 24}, {"EditBox", 0, 48, 128, 20},    {"Panel", 0, 68, 64, 60},
        {"CheckOff", 64, 68, 16, 16},       {"CheckOn", 80, 68, 16, 16},    {"ScrollThumb", 96, 68, 16, 32},
        {"Caret", 112, 68, 2, 16},          {"Selection", 64, 100, 32, 16}, {"White", 120, 120, 4, 4}};
    for (const auto& area : areas) {
        char line[200];
        std::snprintf(line, sizeof line,
                      "  <Image Name=\"%s\" XPos=\"%d\" YPos=\"%d\" Width=\"%d\" Height=\"%d\"/>\n",
                      area.name, area.x, area.y, area.w, area.h);
        images += line;
    }
    // The panel's picture in nine pieces, "TipPiece1" to "TipPiece9" (three rows of corner, edge
    // and corner, the middle one stretched), which the tips frame their texts with.
    const int pieceX[3] = {0, 6, 58}, pieceW[3] = {6, 52, 6}, pieceY[3] = {68, 74, 122},
              pieceH[3] = {6, 48, 6};
    for (int n = 0; n < 9; ++n) {
        char line[200];
        std::snprintf(line, sizeof line,
                      "  <Image Name=\"TipPiece%d\" XPos=\"%d\" YPos=\"%d\" Width=\"%d\" Height=\"%d\"/>\n",
                      n + 1, pieceX[n % 3], pieceY[n / 3], pieceW[n % 3], pieceH[n / 3]);
        images += line;
    }
    docs["gui/imageset_demo.xml"] = images + "</ImageSet>\n";
    // The image set every screen names "Default", over the same skin: the selection brush of
    // lists, the scroll bars' parts (their tracks the grey of a disabled button, seen on light
    // and dark fields alike) and the empty image (a clear area: it draws nothing).
    std::string defaults =
        "<ImageSet Name=\"Default\" Imagefile=\"demo_skin.png\" ResourceGroup=\"GUI\" "
        "NativeHorzRes=\"800\" NativeVertRes=\"600\">\n";
    const struct {
        const char* name;
        int x, y, w, h;
    } defaultAreas[] = {{"text_select_bg", 64, 100, 32, 16},
                        {"small_stick", 64, 24, 64, 24},
                        {"smallx_stick", 64, 24, 64, 24},
                        {"big_stick", 64, 24, 64, 24},
                        {"small_blue_ball_normal", 80, 68, 16, 16},
                        {"small_blue_ball_on", 80, 68, 16, 16},
                        {"image", 100, 104, 4, 4},
                        // the wide scroll bars of the item screens' grids
                        {"big_blue_ball_normal", 80, 68, 16, 16},
                        {"big_blue_ball_on", 80, 68, 16, 16}};
    for (const auto& area : defaultAreas) {
        char line[200];
        std::snprintf(line, sizeof line,
                      "  <Image Name=\"%s\" XPos=\"%d\" YPos=\"%d\" Width=\"%d\" Height=\"%d\"/>\n",
                      area.name, area.x, area.y, area.w, area.h);
        defaults += line;
    }
    docs["gui/imageset_default.xml"] = defaults + "</ImageSet>\n";
    docs["gui/font_demo.xml"] =
        "<Font Name=\"DemoSans-12\" Type=\"Dynamic\" Filename=\"DejaVuSans.ttf\" ResourceGroup=\"Font\" "
        "Size=\"12\" NativeHorzRes=\"800\" NativeVertRes=\"600\" FirstCodepoint=\"32\" "
        "LastCodepoint=\"126\"/>\n";
    docs[kFacadeDocument] = DemoFacade();
    docs[kSchemeDocument] =
        "<GUIScheme Name=\"DemoScheme\">\n"
        "  <ImageSet Name=\"DemoSkin\" Filename=\"/gui/imageset_demo\"/>\n"
        "  <ImageSet Name=\"Default\" Filename=\"/gui/imageset_default\"/>\n"
        "  <Font Name=\"DemoSans-12\" Filename=\"/gui/font_demo\"/>\n"
        "  <LookNFeel Filename=\"/gui/facade_demo\"/>\n"
        "  <WindowAlias Alias=\"Orvo/Frame\" Target=\"DefaultWindow\"/>\n"
        "  <WindowAlias Alias=\"Orvo/FacListbox\" Target=\"Orvo/Listbox\"/>\n"
        "  <WindowAlias Alias=\"Orvo/FacCombobox\" Target=\"Orvo/Combobox\"/>\n" +
        Mappings() +
        "  <FacadeMapping WindowType=\"Orvo/FacButton2Img\" TargetType=\"Orvo/Button\" "
        "LookNFeel=\"Orvo/Button\"/>\n"
        "  <FacadeMapping WindowType=\"Orvo/FacCheckButton\" TargetType=\"Orvo/Button\" "
        "LookNFeel=\"Orvo/Button\"/>\n"
        "  <FacadeMapping WindowType=\"Orvo/FacButton\" TargetType=\"Orvo/Button\" "
        "LookNFeel=\"Orvo/Button\"/>\n"
        "  <FacadeMapping WindowType=\"Orvo/FacImage\" TargetType=\"Orvo/Button\" "
        "LookNFeel=\"Orvo/Panel\"/>\n"
        "  <FacadeMapping WindowType=\"Orvo/FacStaticText\" TargetType=\"Orvo/Button\" "
        "LookNFeel=\"Orvo/Label\"/>\n"
        "  <FacadeMapping WindowType=\"Orvo/FacEditbox\" TargetType=\"Orvo/Editbox\" "
        "LookNFeel=\"Orvo/Editbox\"/>\n"
        "</GUIScheme>\n";
    for (int i = 0; i < 26; ++i)
        docs[std::string(kLanguageFolder) + "/gui/GUI_scheme" + std::to_string(i) + ".xml"] =
            NamedScheme("Scheme_gui_" + std::to_string(i));
    docs[std::string(kLanguageFolder) + "/GlobalGUI/GlobalGUI_scheme.xml"] = NamedScheme("GlobalGUI_scheme");
    // The chat's typed commands: a word for each channel and the club commands.
    docs[std::string(kLanguageFolder) + "/Export/ChatCmd.xml"] =
        "<ChatCmd>\n  <Data cmd_id=\"1\" cmd_msg=\"/n;/normal\"/>\n  <Data cmd_id=\"2\" "
        "cmd_msg=\"/t;/team\"/>\n"
        "  <Data cmd_id=\"3\" cmd_msg=\"/w;/whisper\"/>\n  <Data cmd_id=\"4\" cmd_msg=\"/c;/club\"/>\n"
        "  <Data cmd_id=\"5\" cmd_msg=\"/o;/officers\"/>\n  <Data cmd_id=\"6\" cmd_msg=\"/y;/yell\"/>\n"
        "  <Data cmd_id=\"100\" cmd_msg=\"/leaveclub\"/>\n  <Data cmd_id=\"101\" cmd_msg=\"/disbandclub\"/>\n"
        "</ChatCmd>\n";
    // The achievements a character works toward: by a career statistic (type 7 the matches
    // played, 0 the goals), shown while it lies in the range, with what is left to the value.
    // Their texts are the language table's, at 29999 + id.
    docs[std::string(kLanguageFolder) + "/Export/AchieveTips.xml"] =
        "<AchieveTips>\n  <Data id=\"11\" type=\"7\" min=\"1\" max=\"49\" Value=\"50\"/>\n"
        "  <Data id=\"12\" type=\"0\" min=\"1\" max=\"99\" Value=\"100\"/>\n</AchieveTips>\n";
    docs[std::string(kLanguageFolder) + "/Export/Levelup_C.xml"] = LevelUpDocument();
    AddQuestDocuments(docs);
    for (const ScreenEntry& screen : ScreenEntries()) docs[LayoutPath(screen)] = LayoutDocument(screen);
    for (const auto& [path, xml] : StageDocuments()) docs[path] = xml;
    AddItemScreenDocuments(docs);
    AddLobbyScreenDocuments(docs);
    AddWaitingBoxDocuments(docs);
    AddSocialMarkDocuments(docs);
    AddClubTableDocuments(docs);
    AddResultScreenDocuments(docs);
    AddLoadingScreenDocuments(docs);
    AddCharacterScreenDocuments(docs);
    AddMatchPanelDocuments(docs);
    AddScreenSceneDocuments(docs);
    for (const auto& [path, xml] : MissionDocuments()) docs[path] = xml;
    AddNpcDocuments(docs);
    AddComputerPlayerDocuments(docs);
    return docs;
}

}  // namespace demo
