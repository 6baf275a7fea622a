#pragma once

// The scene node that plays an effect: once the effect is loaded it adds a deep duplicate of the
// effect's tree as its child, so every effect node plays emitters of its own. Made with the
// removal flag, it deletes itself in the first update after all of those emitters have ended
// (every emitter deletes itself when its emission and its particles are over).

#include "Effect/OrvoEffect.h"
#include "Object/OrvoNode.h"

class ORVO_EXPORT OrvoEffectNode : public OrvoNode {
    ORVO_DECLARE_DYNAMIC(OrvoEffectNode)

public:
    // The effect by name, by handle number or by handle; installed at once when it loads.
    OrvoEffectNode(const OrvoString& effectName, bool removeWhenEnded);
    OrvoEffectNode(unsigned int effectHandle, bool removeWhenEnded);
    OrvoEffectNode(const OrvoEffectPtr& effect, bool removeWhenEnded);
    // An unnamed node playing the same effect: an installed source's child is duplicated.
    OrvoEffectNode(const OrvoEffectNode& other);
    // The node part, the effect and both flags; the children stay as they are.
    OrvoEffectNode& operator=(const OrvoEffectNode& other);
    ~OrvoEffectNode() override;

    // Installs the effect once it is loaded; with the removal flag a node whose effect has
    // ended deletes itself and returns 0 (do not touch it then).
    int Update(float time, bool originOnly, bool descend) override;

    void EffectInstall();
    // Restarts an installed effect with new emitters (the effect is not loaded again).
    void EffectReinstall();
    bool IsEffectInstalled() const { return m_bInstalled; }
    bool IsRemoveWhenEnded() const { return m_bRemoveWhenEnded; }
    OrvoEffectPtr GetEffect() const { return m_pEffect; }
    // Scales the emitters the node plays now (not ones a later reinstall makes).
    void SetStrength(float strength);

private:
    void construct(bool removeWhenEnded);
    // Adds the effect's duplicate when the effect is loaded; true when installed.
    bool install();
    bool hasEnded() const;

    OrvoEffectPtr m_pEffect;
    bool m_bInstalled;
    bool m_bRemoveWhenEnded;
};
