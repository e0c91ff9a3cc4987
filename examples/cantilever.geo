// Cantilever block: length L along x, width b along y, height h along z, meshed in structured
// hexahedra (nx by ny by nz); order 2 gives 20-node hexahedra. Numbers given on the command
// line (gmsh -setnumber nx 40 ...) replace the defaults below.
If (!Exists(L)) L = 10; EndIf
If (!Exists(b)) b = 1; EndIf
If (!Exists(h)) h = 1; EndIf
If (!Exists(nx)) nx = 20; EndIf
If (!Exists(ny)) ny = 2; EndIf
If (!Exists(nz)) nz = 2; EndIf
If (!Exists(order)) order = 1; EndIf

Point(1) = {0, 0, 0};
edge[] = Extrude {L, 0, 0} { Point{1}; Layers{nx}; };
side[] = Extrude {0, b, 0} { Line{edge[1]}; Layers{ny}; Recombine; };
body[] = Extrude {0, 0, h} { Surface{side[1]}; Layers{nz}; Recombine; };
Physical Volume("block", 1) = {body[1]};

Mesh.MshFileVersion = 2.2;
Mesh.ElementOrder = order;
Mesh.SecondOrderIncomplete = 1;
