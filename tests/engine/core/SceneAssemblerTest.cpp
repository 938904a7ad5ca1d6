/*
 * Turns JSON text into live objects and checks what comes out: tests write files into a test
 * folder, hand them to SceneAssembler and inspect the scene. Speaker is the component being built;
 * it reads a number, a link and a list of links, so one type covers plain values and references. A
 * scene is assembled straight from its file, while a template is registered from a folder, found
 * by name and then instantiated. The later tests cover failure: what the error says, and that
 * nothing half-built is left.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/SceneAssembler.h"
#include "support/TestFolder.h"

using namespace engine;

namespace {

class Speaker : public Component {
public:
    void ReadEditorData(const ComponentReader& reader) {
        reader.Value("Volume", Volume);
        // The error cases below leave Listener out and still get the complaint about another
        // field, so a link read with this flag may be absent.
        reader.Link("Listener", Listener, true);
        reader.LinkArray("Echoes", Echoes);
    }
    int Volume = 1;
    Transform* Listener = nullptr;
    std::vector<Transform*> Echoes;
};

class SceneAssemblerTest : public ::testing::Test {
protected:
    // The fixture is constructed anew for each test, so the same name is registered repeatedly in
    // one process. The string is what the "type" fields in the JSON refer to.
    SceneAssemblerTest() { SceneAssembler::RegisterComponent<Speaker>("Speaker"); }

    // The name may include a subfolder, such as "Templates/Thing.json", because parent folders are
    // created first. Writing to an existing name replaces its content.
    std::string Write(const std::string& name, const std::string& text) {
        const auto path = folder / name;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the caller gets the path.
        std::ofstream(path) << text;
        return path.string();
    }

    std::filesystem::path folder = TestFolder();
    Engine engine;
};

// Root links to Ear and Ear/Inner, which come later in the file, so links can only be resolved
// once the objects exist. In a scene a path starts at a root object's name, and "." means the
// object that holds the component.
TEST_F(SceneAssemblerTest, BuildsObjectsAndWiresReferences) {
    const auto file = Write("Scene.json", R"({"objects": [
        {"name": "Root", "position": [1, 2, 3], "components": [
            {"type": "Speaker", "Volume": 7, "Listener": "Ear/Inner", "Echoes": [".", "Ear"]}]},
        {"name": "Ear", "active": false, "layer": 6, "children": [{"name": "Inner"}]}]})");
    SceneAssembler::AssembleScene(engine.GetScene(), file);
    GameObject* root = engine.GetScene().Find("Root");
    ASSERT_NE(root, nullptr);
    auto* speaker = root->GetComponent<Speaker>();
    ASSERT_NE(speaker, nullptr);
    EXPECT_EQ(speaker->Volume, 7);
    EXPECT_EQ(speaker->Listener, &engine.GetScene().Find("Inner")->GetTransform());
    ASSERT_EQ(speaker->Echoes.size(), 2u);
    EXPECT_EQ(speaker->Echoes[0], &root->GetTransform());
    EXPECT_FLOAT_EQ(root->GetTransform().Position().y, 2.0f);
    // Find also returns inactive objects; otherwise this would dereference null.
    EXPECT_FALSE(engine.GetScene().Find("Ear")->ActiveSelf());
    EXPECT_EQ(engine.GetScene().Find("Ear")->Layer(), 6);
}

// Here "Part" is a child of the template's root and "/" is that root itself. Two instances are
// made so that a link shared between them, or one leading out of its own tree, would show.
TEST_F(SceneAssemblerTest, TemplatesResolvePathsInsideTheirTree) {
    Write("Templates/Thing.json", R"({"name": "Thing", "components": [
        {"type": "Speaker", "Listener": "Part", "Echoes": ["/"]}], "children": [{"name": "Part"}]})");
    SceneAssembler::RegisterTemplates((folder / "Templates").string());
    const Template* recipe = TemplateLibrary::Find("Thing");
    ASSERT_NE(recipe, nullptr);
    engine.GetScene().Load();
    Speaker& a = Instantiate<Speaker>(*recipe, nullptr);
    Speaker& b = Instantiate<Speaker>(*recipe, nullptr);
    EXPECT_NE(a.Listener, b.Listener);
    EXPECT_EQ(a.Listener->Parent(), &a.GetTransform());
    EXPECT_EQ(b.Echoes.front(), &b.GetTransform());
}

// The expected text is the file path, a colon, and the field's path with indices counted from
// zero. The whole string is compared, so changing the wording of a message breaks this test.
TEST_F(SceneAssemblerTest, ErrorsNameTheFileAndTheField) {
    struct Case {
        const char* Text;
        const char* Message;
    };
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "field 'objects[0].components[0].type' names an unknown component type 'Nope'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Speaker", "Echoes": ["Missing"]}]}]})",
         "field 'objects[0].components[0].Echoes' names no object 'Missing'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Speaker", "Volume": "loud", "Echoes": []}]}]})",
         "field 'objects[0].components[0].Volume' must be an integer"},
        {R"({"objects": [{"components": []}]})", "field 'objects[0].name' is missing"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const auto file = Write("Bad" + std::to_string(n++) + ".json", c.Text);
        try {
            // A fresh scene for each case keeps objects of one bad file from affecting the next.
            Scene scene;
            SceneAssembler::AssembleScene(scene, file);
            ADD_FAILURE() << "no error for " << c.Text;
        } catch (const AssetError& e) {
            EXPECT_EQ(std::string{e.what()}, file + ": " + c.Message);
        }
    }
}

// A tree that fails half-way must leave nothing behind that could still run: its components
// were never wired.
TEST_F(SceneAssemblerTest, AFailedBuildRemovesEverythingItBuilt) {
    struct Case {
        const char* Name;
        const char* Tree;
    };
    // The first tree has its fault in the last child, after Thing and Part; the second is sound
    // except for a link that matches no object.
    const Case cases[] = {
        {"unknown component type in a child",
         R"({"name": "Thing", "components": [{"type": "Speaker", "Echoes": []}],
             "children": [{"name": "Part"}, {"name": "Bad", "components": [{"type": "Nope"}]}]})"},
        {"link to a missing child", R"({"name": "Thing", "components": [{"type": "Speaker", "Echoes": ["Nowhere"]}],
                                        "children": [{"name": "Part"}]})"},
    };
    engine.GetScene().Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Write("Templates/Thing.json", c.Tree);
        SceneAssembler::RegisterTemplates((folder / "Templates").string());
        const Template* recipe = TemplateLibrary::Find("Thing");
        ASSERT_NE(recipe, nullptr);
        EXPECT_THROW(Instantiate(*recipe, nullptr), AssetError);
        // These lookups must already fail before the frame ends, although the objects are only
        // required to be gone from Objects() after the tick below.
        EXPECT_EQ(engine.GetScene().Find("Thing"), nullptr);
        EXPECT_EQ(engine.GetScene().Find("Part"), nullptr);
        EXPECT_TRUE(engine.GetScene().FindObjectsOfType<Speaker>().empty());
        engine.Tick(1.0f / 60.0f);
        EXPECT_TRUE(engine.GetScene().Objects().empty()) << "freed at the end of the frame";
    }

    const auto file = Write("Scene.json", R"({"objects": [{"name": "Good"},
        {"name": "Bad", "components": [{"type": "Speaker", "Echoes": ["Missing"]}]}]})");
    // This scene belongs to no engine and is never ticked, so the valid object "Good" has to be
    // gone as soon as the exception arrives.
    Scene scene;
    EXPECT_THROW(SceneAssembler::AssembleScene(scene, file), AssetError);
    EXPECT_TRUE(scene.RootObjects().empty());
}

}  // namespace
