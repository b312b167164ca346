#pragma once
// The render module: components (Camera, MeshFilter, MeshRenderer, Light, TextMesh), assets (Mesh,
// Material, RenderTexture), the scene settings, and, for windowed runs only, the OpenGL Renderer
// and the SDL Window. The components are plain model state that works headless; nothing here
// touches OpenGL until a Renderer is added to the engine.
namespace oto {

// Registers the components with the registry (idempotent).
void registerRenderTypes();

}  // namespace oto
