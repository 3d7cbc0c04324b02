#pragma once
// The engine's types by name only, for headers that hold them by pointer or reference, or
// declare functions that take or return them. A header that derives from a component or
// holds a Ref<T> includes engine/object.h (engine/components.h for the built-in
// components); only code that runs the engine (Engine::Get(), its clock, its resources)
// includes engine/engine.h.
namespace engine {

// engine.h
class Engine;
struct EngineConfig;
struct Backends;

// object.h, routine.h, tween.h
class Object;
class GameObject;
class Component;
template <typename T>
class Ref;
struct RoutineHandle;
class Routine;
class Scheduler;
class TweenSystem;
struct TweenHandle;

// components.h, layout.h
class SpriteRenderer;
class SpriteMask;
class Canvas;
class Graphic;
class Image;
class Text;
class Button;
class Toggle;
class InputField;
class ScrollView;
class Collider2D;
class BoxCollider2D;
class CircleCollider2D;
class Animator;
class SpriteAnimation;
struct Widget;
class Layout;

// math.h, input.h, clock.h
struct Vec2;
struct Vec3;
struct Color;
struct RectF;
struct PointerEvent;
struct Input;
struct Camera;
struct Time;

// The engine's parts and backends.
class Random;
class Resources;
class AssetLocator;
class EffectPool;
class ScriptRunner;
class WallClock;
class AudioBackend;
class RenderBackend;
class PlatformBackend;
class KeyValueStore;
class HttpClient;
class JavaBridge;

}  // namespace engine
