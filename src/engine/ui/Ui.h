// The interface layer at a glance. Interface elements are components on ordinary scene objects:
//
//   RectTransform   the element's rectangle: anchors, pivot, anchored position, size delta
//   Canvas          root of a tree, 1920 x 1080 reference pixels, 0.01 world units per pixel
//   CanvasGroup     alpha and input gates for a subtree
//   Graphic         a coloured rectangle; Image (sprite, horizontal fill); Text (rich text)
//   Button Toggle InputField Slider ScrollRect   controls (Controls.h)
//   PointerEventTrigger, IPointer*Handler        pointer notifications (PointerEvents.h)
//   HorizontalLayoutGroup VerticalLayoutGroup    rows and columns
//   UiSystem        layout pass, pointer, Press/SetToggle/EndEdit/..., dumps and the draw list
//   Gui             immediate-mode boxes, labels and buttons drawn from Component::OnGui
//
//   GameObject* go = scene.CreateGameObject("Play", &canvasObject->GetTransform());
//   auto* button = go->AddComponent<Button>();
//   go->AddComponent<Image>()->color = Color::Green();
//   button->onClick.AddListener([] { ... });
//   UiSystem::Press(button);
#pragma once

#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Gui.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Outline.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiAction.h"
#include "engine/ui/UiSystem.h"
