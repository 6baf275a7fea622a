// The XML reader and writer, and objects built from their XML descriptions.

#include <fstream>
#include <memory>

#include "PhysicsEx/OrvoPhyXml.h"
#include "engine/core/PhysicsEx/PhyExFixture.h"

namespace phyex {
namespace {

using PhyExXml = PhyExTest;

// Makes boxes from "BodyData" elements with "Size" (three numbers) and "Density".
class BoxBodyCreator : public OrvoPhyBodyCreator {
public:
    BoxBodyCreator() : OrvoPhyBodyCreator("TestBox") {}
    explicit BoxBodyCreator(const char* name) : OrvoPhyBodyCreator(name) {}
    OrvoSharedPtr<OrvoPhyBaseBody> Create(const char* name, void* data) override {
        // Each call adds the body's name, so a test can tell which creator was asked and how
        // often.
        names += name;
        void* size = OrvoPhyXmlReader::GetChildNode("Size", data);
        // Without a size there is nothing to build, and the null handle says so to the caller.
        if (size == nullptr) return OrvoSharedPtr<OrvoPhyBaseBody>(nullptr);
        const OrvoVec3 s = OrvoPhyXmlReader::GetValVec3(size);
        // The box takes its sizes in the order z, x, y. A Size of "1, 2, 1" becomes (1, 1, 2), a
        // box two units high.
        return OrvoPhyBoxSetting::CreateBody(
            s.z, s.x, s.y, OrvoPhyXmlReader::GetValFloat(OrvoPhyXmlReader::GetChildNode("Density", data)));
    }
    std::string names;
};

// Holds a manager that knows both kinds of object and the body type "TestBox". A test writes a
// description to a file with Open and passes the element it gets back to the manager.
class PhyExDescription : public PhyExTest {
protected:
    void SetUp() override {
        PhyExTest::SetUp();
        m_manager.RegisterObjCreator(m_mobile);
        m_manager.RegisterObjCreator(m_fixity);
        m_manager.RegisterBodyCreator(m_boxes);
    }
    void TearDown() override {
        // The reader's open document is static, so it must be closed even when a failed assertion
        // ends a test early, or the next test would find it still open.
        OrvoPhyXmlReader::End();
        PhyExTest::TearDown();
    }
    // Opens the document and returns its "Object" element.
    void* Open(const std::string& xml) {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before Begin reads it.
        std::ofstream(Path("obj.xml")) << xml;
        if (!OrvoPhyXmlReader::Begin(Path("obj.xml").c_str())) return nullptr;
        return OrvoPhyXmlReader::GetRootNode("Object");
    }

    // Describes a box of 1 by 2 by 1 with density 1, hence mass 2. The extra text goes between the
    // name and the data and carries a local matrix in some tests.
    static std::string Body(const char* type, const char* extra = "") {
        return std::string("<Body><Type>") + type + "</Type><Name>b</Name>" + extra +
               "<BodyData><Size>1, 2, 1</Size><Density>1</Density></BodyData></Body>";
    }

    // The creators are declared before the manager they are registered with, so they are destroyed
    // after it.
    OrvoPhyMobileObjCreator m_mobile;
    OrvoPhyFixityObjCreator m_fixity;
    BoxBodyCreator m_boxes;
    OrvoPhyObjectManager m_manager;
};

TEST_F(PhyExXml, WriterAndReaderRoundTrip) {
    void* root = OrvoPhyXmlWriter::Begin("Root");
    void* a = OrvoPhyXmlWriter::AddChild(root, "Item", nullptr);
    OrvoPhyXmlWriter::AddInt(a, -42);
    OrvoPhyXmlWriter::AddFloat(OrvoPhyXmlWriter::AddChild(root, "Item", nullptr), 1.5f);
    OrvoPhyXmlWriter::AddVec3(OrvoPhyXmlWriter::AddChild(root, "Vec", nullptr), V(1, -2, 3.25f));
    // The characters that have a meaning in XML must be escaped on saving and come back unchanged
    // on reading.
    OrvoPhyXmlWriter::AddChild(root, "Text", "a < b & c");
    OrvoPhyXmlWriter::AddChild(root, "Empty", nullptr);
    ASSERT_TRUE(OrvoPhyXmlWriter::Save(Path("w.xml").c_str()));
    OrvoPhyXmlWriter::End();
    // End discards the document, so there is nothing left to save.
    EXPECT_FALSE(OrvoPhyXmlWriter::Save(Path("w.xml").c_str()));

    ASSERT_TRUE(OrvoPhyXmlReader::Begin(Path("w.xml").c_str()));
    void* r = OrvoPhyXmlReader::GetRootNode("Root");
    ASSERT_NE(r, nullptr);
    void* item = nullptr;
    OrvoPhyXmlFindState* state = OrvoPhyXmlReader::FindFirstChild("Item", r, &item);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(OrvoPhyXmlReader::GetValInt(item), -42);
    // The search moves on to the second element of the same name. After that only other names
    // follow, so the third call fails and sets the result to null.
    EXPECT_TRUE(OrvoPhyXmlReader::FindNextChild(state, &item));
    EXPECT_FLOAT_EQ(OrvoPhyXmlReader::GetValFloat(item), 1.5f);
    EXPECT_FALSE(OrvoPhyXmlReader::FindNextChild(state, &item));
    EXPECT_EQ(item, nullptr);
    OrvoPhyXmlReader::ReleaseFind(state);
    EXPECT_EQ(OrvoPhyXmlReader::GetValVec3(OrvoPhyXmlReader::GetChildNode("Vec", r)), V(1, -2, 3.25f));
    OrvoPhyXmlValue text = OrvoPhyXmlReader::GetValString(OrvoPhyXmlReader::GetChildNode("Text", r));
    // Kind 4 is a value holding text, and the -1 below marks a value that holds nothing.
    ASSERT_EQ(text.GetKind(), 4);
    EXPECT_STREQ(text.GetText(), "a < b & c");
    OrvoPhyXmlValue copy = text;
    EXPECT_STREQ(copy.GetText(), "a < b & c");
    // The getters that return a value object answer a null node quietly with an empty one.
    // GetValInt has no such way out: it returns 0 and reports.
    EXPECT_EQ(OrvoPhyXmlReader::GetValVec4(nullptr).GetKind(), -1);
    EXPECT_EQ(OrvoPhyXmlReader::GetValString(nullptr).GetKind(), -1);
    EXPECT_TRUE(reports.Boxes().empty());
    EXPECT_EQ(OrvoPhyXmlReader::GetValInt(nullptr), 0);
    EXPECT_EQ(CountReports("node is null"), 1u);
    OrvoPhyXmlReader::End();
    EXPECT_EQ(OrvoPhyXmlReader::GetRootNode("Root"), nullptr);
}

TEST_F(PhyExXml, ReaderEdges) {
    // A marker that is never dereferenced. It shows that a search which cannot start leaves the
    // result alone, whereas one that runs out sets it to null.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(OrvoPhyXmlReader::FindFirstChild(nullptr, nullptr, &out), nullptr);
    EXPECT_EQ(out, reinterpret_cast<void*>(1));
    EXPECT_FALSE(OrvoPhyXmlReader::FindNextChild(nullptr, &out));
    // A missing file is a quiet failure. A file that is there but cannot be parsed is reported, as
    // the next case shows.
    EXPECT_FALSE(OrvoPhyXmlReader::Begin(Path("missing.xml").c_str()));
    EXPECT_TRUE(reports.Boxes().empty());
    EXPECT_FALSE(OrvoPhyXmlReader::IsOpen());

    std::ofstream(Path("broken.xml")) << "<a><b></a>";
    EXPECT_FALSE(OrvoPhyXmlReader::Begin(Path("broken.xml").c_str()));
    EXPECT_EQ(CountReports("Failed Parse Memory!"), 1u);
    EXPECT_FALSE(OrvoPhyXmlReader::IsOpen());
    // Read the guarded way: an element of more attributes than any element may have.
    std::string many = "<a";
    // Each attribute has a name of its own, so the file is refused for their number and not for a
    // duplicate.
    for (int i = 0; i < 5000; ++i) many += " a" + std::to_string(i) + "=\"v\"";
    std::ofstream(Path("many.xml")) << many << "/>";
    EXPECT_FALSE(OrvoPhyXmlReader::Begin(Path("many.xml").c_str()));
    EXPECT_EQ(CountReports("Failed Parse Memory!"), 2u);
    EXPECT_FALSE(OrvoPhyXmlReader::IsOpen());
}

// Entities are not expanded and nothing outside the file is fetched.
TEST_F(PhyExXml, ExternalEntitiesStayOutside) {
    std::ofstream(Path("secret.txt")) << "secret";
    // The entity names the file just written, so its text would appear in the element if the
    // entity were fetched and expanded.
    std::ofstream(Path("ent.xml")) << "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file://"
                                   << Path("secret.txt") << "\">]><r><v>&x;</v></r>";
    // Refusing the whole document would do as well. Only when it opens and yields text is there
    // something to check.
    if (OrvoPhyXmlReader::Begin(Path("ent.xml").c_str())) {
        void* r = OrvoPhyXmlReader::GetRootNode("r");
        OrvoPhyXmlValue v = OrvoPhyXmlReader::GetValString(OrvoPhyXmlReader::GetChildNode("v", r));
        if (v.GetKind() == 4) {
            EXPECT_EQ(std::string(v.GetText()).find("secret"), std::string::npos);
        }
    }
}

// A shape read from a document takes no value that is not finite and no negative size: the
// shape keeps what it had, with one report.
TEST_F(PhyExXml, ShapesRefuseValuesThatAreNotFinite) {
    // Each row allocates its own shape, which the loop hands to a unique_ptr. The rows vary one
    // value at a time: a size, a centre, an axis, a distance or a vertex.
    const struct {
        OrvoPhyBaseGeom* shape;
        const char* xml;
    } cases[] = {
        {new OrvoPhySphere(1.0f), "<Sphere><Center>0, 0, 0</Center><Radius>nan</Radius></Sphere>"},
        {new OrvoPhySphere(1.0f), "<Sphere><Center>0, 0, 0</Center><Radius>-1e30</Radius></Sphere>"},
        {new OrvoPhySphere(1.0f), "<Sphere><Center>inf, 0, 0</Center><Radius>1</Radius></Sphere>"},
        {new OrvoPhyBox(1, 1, 1),
         "<Box><Center>0, 0, 0</Center><Extent>-1, 1, 1</Extent><AxisX>1, 0, 0</AxisX><AxisY>0, 1, 0</AxisY>"
         "<AxisZ>0, 0, 1</AxisZ></Box>"},
        {new OrvoPhyBox(1, 1, 1),
         "<Box><Center>0, 0, 0</Center><Extent>1, 1, 1</Extent><AxisX>nan, 0, 0</AxisX><AxisY>0, 1, 0</AxisY>"
         "<AxisZ>0, 0, 1</AxisZ></Box>"},
        {new OrvoPhyCap(2, 0.5f, 1),
         "<Capsule><Begin>0, 0, 0</Begin><End>0, 1, 0</End><Axis>0, 1, "
         "0</Axis><Radius>nan</Radius></Capsule>"},
        {new OrvoPhySeg(V(0, 0, 0), V(1, 0, 0)),
         "<Segment><Begin>inf, 0, 0</Begin><End>1, 0, 0</End></Segment>"},
        {new OrvoPhyPlane(V(0, 1, 0)), "<Plane><DirNrm>nan, 1, 0</DirNrm><Dist2Org>0</Dist2Org></Plane>"},
        {new OrvoPhyPlane(V(0, 1, 0)), "<Plane><DirNrm>0, 1, 0</DirNrm><Dist2Org>-inf</Dist2Org></Plane>"},
        {new OrvoPhyTri(),
         "<Triangle><TriVec0>0, 0, 0</TriVec0><TriVec1>0, nan, 1</TriVec1><TriVec2>1, 0, 0</TriVec2>"
         "<TriNrm>0, 1, 0</TriNrm></Triangle>"},
        {new OrvoPhyTriList(),
         "<TriangleList><TriangleNum>1</TriangleNum><Triangle_0>"
         "<TriVec0><Position>0, 0, 0</Position><Index>0</Index></TriVec0>"
         "<TriVec1><Position>0, 0, 1</Position><Index>1</Index></TriVec1>"
         "<TriVec2><Position>nan, 0, 0</Position><Index>2</Index></TriVec2>"
         "<TriNrm>0, 1, 0</TriNrm></Triangle_0></TriangleList>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        std::unique_ptr<OrvoPhyBaseGeom> shape(c.shape);
        // Moves the shape off the origin first, so its bounds carry a transform that a
        // half-finished read would disturb.
        shape->UpdateMatrix(Translation(1, 2, 3));
        // A copy, since GetAABB returns a pointer to the shape's own bounds and comparing those
        // with themselves would prove nothing.
        const OrvoAABB before = *shape->GetAABB();
        std::ofstream(Path("shape.xml")) << "<GeomDbgData>" << c.xml << "</GeomDbgData>";
        reports.Clear();
        // The bad value may come after good ones in the same document, such as a valid centre
        // before a bad radius. Unchanged bounds show that the good ones were not applied either.
        EXPECT_FALSE(shape->ParseXml(Path("shape.xml").c_str()));
        EXPECT_EQ(CountReports("is not finite or a size is negative"), 1u);
        EXPECT_EQ(reports.Boxes().size(), 1u);
        EXPECT_EQ(shape->GetAABB()->GetMin(), before.GetMin());
        EXPECT_EQ(shape->GetAABB()->GetMax(), before.GetMax());
    }
    // Sound values still read.
    OrvoPhySphere sphere(1.0f);
    std::ofstream(Path("shape.xml"))
        << "<GeomDbgData><Sphere><Center>0, 0, 0</Center><Radius>2</Radius></Sphere>"
           "</GeomDbgData>";
    EXPECT_TRUE(sphere.ParseXml(Path("shape.xml").c_str()));
    EXPECT_EQ(sphere.GetRadius(), 2.0f);
}

// What libxml2 says about a hostile file (bytes its declared encoding cannot convert) or a
// failed save reaches the report, not standard error.
TEST_F(PhyExXml, LibxmlMessagesGoToTheReportNotStandardError) {
    std::string hostile = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><a>\xff\xfe\x81";
    // The zero byte is added as a character, because a string literal appended as text would end
    // at it.
    hostile += '\0';
    hostile += "</a>";
    std::ofstream(Path("hostile.xml"), std::ios::binary) << hostile;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(OrvoPhyXmlReader::Begin(Path("hostile.xml").c_str()));
    // The folder does not exist, so this save fails when it opens its file. It adds no report of
    // its own, and the single one expected below belongs to the reader.
    OrvoPhyXmlWriter::Begin("r");
    EXPECT_FALSE(OrvoPhyXmlWriter::Save(Path("no/such/folder/x.xml").c_str()));
    OrvoPhyXmlWriter::End();
    // libxml2 prints its errors to standard error unless told otherwise, so an empty capture shows
    // that they were redirected.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(reports.Boxes().size(), 1u);
    EXPECT_NE(reports.Boxes()[0].text.find("OrvoPhyXmlReader::Begin:"), std::string::npos);
    EXPECT_NE(reports.Boxes()[0].text.find("conversion failed"), std::string::npos);
}

TEST_F(PhyExDescription, MatricesThatAreNotFiniteAreRefused) {
    void* obj = Open(
        "<Object><Type>Fixity</Type><Name>w</Name><BodyNum>1</BodyNum>"
        "<InitMat><LINE_3>nan, 0, 0, 1</LINE_3></InitMat>" +
        Body("TestBox") + "</Object>");
    // A bad matrix of the object itself refuses the whole object.
    EXPECT_TRUE(m_manager.Create(obj).IsNull());
    EXPECT_EQ(CountReports("not finite"), 1u);
    OrvoPhyXmlReader::End();
    // Here the bad matrix belongs to one of two bodies, so only that body is left out and the
    // object is built from the other. The count of two below includes the report from the first
    // part.
    obj = Open("<Object><Type>Fixity</Type><Name>w</Name><BodyNum>2</BodyNum>" +
               Body("TestBox", "<LocalMat><LINE_3>0, inf, 0, 1</LINE_3></LocalMat>") + Body("TestBox") +
               "</Object>");
    OrvoSharedPtr<OrvoPhyObject> o = m_manager.Create(obj);
    ASSERT_FALSE(o.IsNull());
    EXPECT_EQ(static_cast<OrvoPhyFixityObj*>(o.Get())->GetBodyList().size(), 1u);
    EXPECT_EQ(CountReports("not finite"), 2u);
}

TEST_F(PhyExDescription, MobileObjectWithMassAndPose) {
    // BodyNum says five but two bodies follow, and the object is still built from those two. The
    // uneven spaces in LINE_3 are deliberate: the commas separate the numbers.
    void* obj = Open(
        "<Object><Type>Mobile</Type><Name>crate</Name>"
        "<InitMat><LINE_0>1, 0, 0, 0</LINE_0><LINE_1>0, 1, 0, 0</LINE_1><LINE_2>0, 0, 1, 0</LINE_2>"
        "<LINE_3>3,4,  5, 1</LINE_3></InitMat><BodyNum>5</BodyNum>" +
        Body("TestBox") +
        Body("TestBox",
             "<LocalMat><LINE_0>1, 0, 0, 0</LINE_0><LINE_1>0, 1, 0, 0</LINE_1>"
             "<LINE_2>0, 0, 1, 0</LINE_2><LINE_3>0, 2, 0, 1</LINE_3></LocalMat>") +
        "</Object>");
    ASSERT_NE(obj, nullptr);
    OrvoSharedPtr<OrvoPhyObject> o = m_manager.Create(obj);
    ASSERT_FALSE(o.IsNull());
    // The type is asserted before the cast, which does no check of its own.
    ASSERT_EQ(o->GetType(), 1u);
    OrvoPhyMobileObj* m = static_cast<OrvoPhyMobileObj*>(o.Get());
    EXPECT_EQ(m->GetBodyList().size(), 2u);
    EXPECT_EQ(m->GetName().c_str(), std::string("crate"));
    // The last row of the matrix is the translation. The position stays there, although two equal
    // bodies at heights 0 and 2 have their common centre of mass one unit higher.
    EXPECT_EQ(m->GetPosition(), V(3, 4, 5));
    // Two bodies of volume 2 and density 1 give 4, and the inverse mass is 1 / 4.
    EXPECT_FLOAT_EQ(m->GetMass().GetMass(), 4.0f);
    EXPECT_FLOAT_EQ(m->GetInvMass(), 0.25f);
    // Object at 4, second body 2 above it, half of its height of 2: the top is at 7.
    EXPECT_EQ(m->GetAABB()->GetMax().y, 4 + 2 + 1.0f);
}

TEST_F(PhyExDescription, FailuresGiveNullHandles) {
    const std::string body = Body("TestBox");
    // In turn a type nobody registered, no type, and no name.
    const char* const bad[] = {
        "<Object><Type>Wobbly</Type><Name>x</Name><BodyNum>1</BodyNum></Object>",
        "<Object><Name>x</Name><BodyNum>1</BodyNum></Object>",
        "<Object><Type>Mobile</Type><BodyNum>1</BodyNum></Object>",
    };
    // These failures show only in the null handle. Nothing may be printed on standard output.
    testing::internal::CaptureStdout();
    for (const char* xml : bad) {
        void* obj = Open(xml);
        EXPECT_TRUE(m_manager.Create(obj).IsNull()) << xml;
        OrvoPhyXmlReader::End();
    }
    void* obj = Open("<Object><Type>Fixity</Type><Name>x</Name>" + body + "</Object>");
    EXPECT_TRUE(m_manager.Create(obj).IsNull());  // no BodyNum
    OrvoPhyXmlReader::End();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // No open document: nothing can be found.
    EXPECT_TRUE(m_manager.Create(obj).IsNull());
}

TEST_F(PhyExDescription, BadBodiesAreSkipped) {
    // The first body names an unknown type and the last has none at all. Each prints its own
    // message, and the good one between them is still built.
    void* obj = Open("<Object><Type>Fixity</Type><Name>wall</Name><BodyNum>3</BodyNum>" + Body("Nope") +
                     Body("TestBox") + "<Body><Name>n</Name></Body></Object>");
    testing::internal::CaptureStdout();
    OrvoSharedPtr<OrvoPhyObject> o = m_manager.Create(obj);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_FALSE(o.IsNull());
    EXPECT_EQ(static_cast<OrvoPhyFixityObj*>(o.Get())->GetBodyList().size(), 1u);
    EXPECT_NE(out.find("The type is not supported by OrvoPhyObjectManager or not registered!"),
              std::string::npos);
    EXPECT_NE(out.find("XML data error: Can't find keyname 'Type'!"), std::string::npos);

    // The first creator of a name stays.
    BoxBodyCreator second("TestBox");
    m_manager.RegisterBodyCreator(second);
    obj =
        Open("<Object><Type>Fixity</Type><Name>w</Name><BodyNum>1</BodyNum>" + Body("TestBox") + "</Object>");
    m_manager.Create(obj);
    EXPECT_EQ(second.names, "");
    // One "b" from each of the two objects created here. The body of the unknown type never
    // reached this creator, though it has the same name.
    EXPECT_EQ(m_boxes.names, "bb");
}

TEST_F(PhyExDescription, MatrixRowsNeedTheirCommas) {
    // Spaces alone do not separate the numbers, so reading stops after the 7. The row is not an
    // error: the object is built, and the second entry is 0, not 8.
    void* obj = Open(
        "<Object><Type>Fixity</Type><Name>w</Name><BodyNum>1</BodyNum>"
        "<InitMat><LINE_3>7 8 9 1</LINE_3></InitMat>" +
        Body("TestBox") + "</Object>");
    OrvoSharedPtr<OrvoPhyObject> o = m_manager.Create(obj);
    ASSERT_FALSE(o.IsNull());
    EXPECT_EQ(o->GetMatrix()[3][0], 7.0f);  // only the first number is read
    EXPECT_EQ(o->GetMatrix()[3][1], 0.0f);
}

}  // namespace
}  // namespace phyex
