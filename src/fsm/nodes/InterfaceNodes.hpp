#pragma once
// Graphs talk to the player through window requests in the input world, with the window's data as
// components of the request; windows answer with triggers on the brain ("OnFade", "OnDialogClosed").

#include <string>

#include "fsm/Graph.hpp"

namespace Ecs::Fsm {

class ShowCamera : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    BlackboardReference _tag;
    BlackboardReference _isEnabled;
};

class ShowDialogueWindow : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    BlackboardReference _windowHeader, _header, _text, _buttonLabel;
};

// The trigger "OnFade" reaches the brain when the fade covers the screen.
class ShowFade : public IFsmAction {
public:
    void Execute(Entity brain) override;
};

class ShowMessage : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    BlackboardReference _messageLocalizationId;
};

class ShowStructureWindow : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    BlackboardReference _structure;
    BlackboardReference _window;
    bool _addBool = false;
};

class SetInGameText : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    BlackboardReference _target;
    bool _isLocalized = false;
    BlackboardReference _text;
};

// A request for the window exists (queued, shown or just closed), and, when asked, for that structure.
class CheckCurrentWindowCondition : public AFsmTransitionCondition {
public:
    bool CheckCondition(Entity brain, Entity, Entity) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    BlackboardReference _windowName;
    BlackboardReference _hasStructureId;
};

}  // namespace Ecs::Fsm
