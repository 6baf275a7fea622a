#pragma once

// The scene node that shows a model: once the model is loaded it adds a deep duplicate of the
// model's tree as its child, so every model node owns a private copy it can move and animate.
// A model that is not loaded yet is loaded in the background, one step per update, until it is.
//
// A model node can follow one of its descendants, the origin node: each update the origin's
// translation along the chosen axes ("X", "Y", "Z") and, with "Q", its rotation are moved up
// into the model node itself, while the origin stays at the model node's origin on those axes.

#include "Math/OrvoAngles.h"
#include "Mesh/OrvoModel.h"
#include "Object/OrvoNode.h"

class ORVO_EXPORT OrvoModelNode : public OrvoNode {
    ORVO_DECLARE_DYNAMIC(OrvoModelNode)

public:
    // The model by name, by handle number or by handle; shown at once when already loaded.
    explicit OrvoModelNode(const OrvoString& modelName);
    explicit OrvoModelNode(unsigned int modelHandle);
    explicit OrvoModelNode(const OrvoModelPtr& model);
    // Shares the model; an installed source's duplicate is duplicated again and the origin
    // link resolved inside it. A source that is not installed hands on a pending link.
    OrvoModelNode(const OrvoModelNode& other);
    // Shares the model and takes the link, resolved again against this node's own children.
    OrvoModelNode& operator=(const OrvoModelNode& other);
    ~OrvoModelNode() override;

    // Installs the model once it is loaded (starting a background load until then), updates
    // the node and its children, and moves the origin's motion into this node.
    int Update(float time, bool originOnly, bool descend) override;
    // Computed as a node's, and kept as the world matrix of this node.
    OrvoMat4A16 GetWorldMatrix() const override;

    bool IsModelInstalled() const { return m_bInstalled; }
    OrvoModelPtr GetModel() const { return m_pModel; }
    // Loads the model at once and shows it.
    void ModelInstall();
    // Follows the descendant of that name on the given axes; an empty name follows nothing.
    void LinkOrigin(const OrvoString& name, const OrvoString& axes);
    OrvoNode* GetOriginNode() const { return m_pOriginNode; }
    const OrvoString& GetOriginName() const { return m_strOriginName; }
    const OrvoString& GetOriginAxes() const { return m_strOriginAxes; }

    // As of the last update (or GetWorldMatrix call).
    OrvoVec3 GetWorldPosition() const;
    OrvoAngles GetWorldAngles() const;
    OrvoVec3 GetViewPosition() const;
    OrvoAngles GetViewAngles() const;

protected:
    bool composesWorldMatrix() const override { return false; }
    // The origin's motion moves into this node once the children are updated.
    int updateAfterChildren(float time, bool originOnly, int result) override;

private:
    // Adds the model's duplicate when the model is loaded; true when installed.
    bool install();
    void resolveLink();
    bool hasAxis(char axis) const;

    OrvoModelPtr m_pModel;
    OrvoString m_strOriginName;
    OrvoString m_strOriginAxes;
    OrvoNode* m_pOriginNode;
    bool m_bLinkPending;
    bool m_bInstalled;
    mutable OrvoMat4A16 m_matWorld;
};
