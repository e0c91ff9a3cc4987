% Meshes from gmsh through msh2nopo and zelgrid: element kinds, node order against the
% geometry, element volumes from the element calls; the converter's refusals; model_mesh and
% node_dofs against patterns built directly from the connectivity.

%!shared folder
%! folder = tempname ();
%! mkdir (folder);

%!function [Node, Elt, info, base] = gmsh_box (folder, name, geo, dim, order)
%!  % A 2 x 1 x 1 box (or its 2 x 1 face) meshed by gmsh, converted and read back.
%!  base = fullfile (folder, name);
%!  fid = fopen ([base, '.geo'], 'w');
%!  fprintf (fid, '%s\nMesh.ElementOrder = %d;\nMesh.SecondOrderIncomplete = 1;\n', geo, order);
%!  fclose (fid);
%!  command = sprintf ('gmsh -%d "%s.geo" -format msh22 -o "%s.msh"', dim, base, base);
%!  [status, out] = system (command);
%!  assert (status, 0, out);
%!  info = msh2nopo ([base, '.msh'], base);
%!  problem = '3D';
%!  if dim == 2
%!    problem = '2D';
%!  end
%!  [Node, Elt] = zelgrid (base, problem);
%!endfunction

%!function v = element_volume (name, X)
%!  % rho = 1: u' M u for a unit translation along z is the element's volume.
%!  n = 3 * rows (X);
%!  m = velmat (name, int32 ([0 0 0 0 2 0 0]), int32 ([0 0 n 0 0 0 0 2]), [1 0 1 0.3], X);
%!  rz = repmat ([0; 0; 1], rows (X), 1);
%!  v = rz' * m(packed_map (n)) * rz;
%!endfunction

%!test
%! % gmsh geometry, dimension, order, kind zelgrid must return, vertices per element and
%! % NOPO edges (vertex pairs, the order the nodes inside the edges must follow).
%! line = 'Point(1) = {0, 0, 0}; l[] = Extrude {2, 0, 0} { Point{1}; Layers{2}; };';
%! quads = [line, ' s[] = Extrude {0, 1, 0} { Line{l[1]}; Layers{1}; Recombine; };'];
%! tris = [line, ' s[] = Extrude {0, 1, 0} { Line{l[1]}; Layers{1}; };'];
%! hexas = [quads, ' Extrude {0, 0, 1} { Surface{s[1]}; Layers{1}; Recombine; }'];
%! wedges = [tris, ' Extrude {0, 0, 1} { Surface{s[1]}; Layers{1}; Recombine; }'];
%! tets = [tris, ' Extrude {0, 0, 1} { Surface{s[1]}; Layers{1}; }'];
%! hexa_edges = [1 2; 2 3; 3 4; 4 1; 1 5; 2 6; 3 7; 4 8; 5 6; 6 7; 7 8; 8 5];
%! wedge_edges = [1 2; 2 3; 3 1; 1 4; 2 5; 3 6; 4 5; 5 6; 6 4];
%! tet_edges = [1 2; 2 3; 3 1; 1 4; 2 4; 3 4];
%! cases = {hexas, 3, 1, 'hexa8', 8, hexa_edges; hexas, 3, 2, 'hexa20', 8, hexa_edges;
%!          wedges, 3, 1, 'penta6', 6, wedge_edges; wedges, 3, 2, 'penta15', 6, wedge_edges;
%!          tets, 3, 1, 'tetra4', 4, tet_edges; tets, 3, 2, 'tetra10', 4, tet_edges;
%!          quads, 2, 1, 'q4p', 4, hexa_edges(1:4, :); quads, 2, 2, 'q8p', 4, hexa_edges(1:4, :);
%!          tris, 2, 1, 't3p', 3, tet_edges(1:3, :); tris, 2, 2, 't6p', 3, tet_edges(1:3, :)};
%! for k = 1:rows (cases)
%!   [geo, dim, order, kind, vertices, edges] = cases{k, :};
%!   [Node, Elt, info] = gmsh_box (folder, kind, geo, dim, order);
%!   mesh = model_mesh (Node, Elt);
%!   assert (numel (mesh.groups), 1);
%!   group = mesh.groups(1);
%!   assert (group.name, kind);
%!   assert (info.elements, columns (group.conn));
%!   assert (all (group.subdomain == 1));
%!   % Every node is used, and the box's corners are among them.
%!   assert (numel (unique (group.conn(:))), rows (Node));
%!   X = mesh.coords;
%!   assert (min (X), [0 0 0], 1e-6);
%!   assert (max (X), [2 1 dim - 2], 1e-6);
%!   volume = 0;
%!   for e = 1:columns (group.conn)
%!     c = double (group.conn(:, e)) + 1;
%!     if order == 2
%!       mid = (X(c(edges(:, 1)), :) + X(c(edges(:, 2)), :)) / 2;
%!       assert (max (max (abs (X(c(vertices + 1:end), :) - mid))) < 1e-6, ...
%!               '%s element %d: a node inside an edge is off its midpoint', kind, e);
%!     end
%!     if dim == 3
%!       v = element_volume (kind, X(c, :));
%!       assert (v > 0, '%s element %d has the volume %g', kind, e, v);
%!       volume += v;
%!     end
%!   end
%!   if dim == 3
%!     assert (volume, 2, 1e-5);
%!   end
%! end

%!test
%! % A hand-written file: nodes out of order and numbered with gaps, a node no element uses,
%! % a point and a segment beside the two quadrilaterals, and physical groups 7 and 8.
%! base = fullfile (folder, 'hand');
%! fid = fopen ([base, '.msh'], 'w');
%! fprintf (fid, ['$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Nodes\n7\n', ...
%!                '30 2 1 0\n10 0 0 0\n11 1 0 0\n99 5 5 0\n12 2 0 0\n20 0 1 0\n21 1 1 0\n', ...
%!                '$EndNodes\n$Elements\n4\n1 15 2 0 1 10\n2 1 2 0 1 10 11\n', ...
%!                '3 3 2 7 1 10 11 21 20\n4 3 2 8 1 11 12 30 21\n$EndElements\n']);
%! fclose (fid);
%! info = msh2nopo ([base, '.msh'], base);
%! assert ([info.nodes, info.elements, info.dropped], [6 2 2]);
%! [Node, Elt] = zelgrid (base, '2D');
%! [~, EltAxi] = zelgrid (base, 'AXI');
%! assert (model_mesh (Node, EltAxi).groups.element, 'q4p');
%! % Nodes in file order without node 99: 30, 10, 11, 12, 20, 21 become 1..6.
%! assert (Node(:, 5:6), [2 1; 0 0; 1 0; 2 0; 0 1; 1 1]);
%! assert (Elt, [-1 double('q4p') 0 0 0; 2 3 6 5 7 0 0; 3 4 1 6 8 0 0]);

%!test
%! base = fullfile (folder, 'bad');
%! head = '$MeshFormat\n2.2 0 8\n$EndMeshFormat\n';
%! nodes = '$Nodes\n5\n1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n5 0 0 1\n$EndNodes\n';
%! cases = {['$MeshFormat\n4.1 0 8\n$EndMeshFormat\n', nodes], 'is not a gmsh mesh of format 2';
%!          ['$MeshFormat\n2.2 1 8\n$EndMeshFormat\n', nodes], 'is not a gmsh mesh of format 2';
%!          [head, nodes], 'has no $Elements section';
%!          [head, nodes, '$Elements\n1\n1 7 0 1 2 3 4 5\n$EndElements\n'], ...
%!          'gmsh elements of type 7, which have no NOPO kind';
%!          [head, nodes, '$Elements\n2\n1 3 0 1 2 3 4\n2 9 0 1 2 3 4 5 1\n$EndElements\n'], ...
%!          'mixes linear and quadratic elements';
%!          [head, nodes, '$Elements\n1\n1 3 0 1 2 3 6\n$EndElements\n'], ...
%!          'names a node that $Nodes does not list';
%!          [head, nodes, '$Elements\n2\n1 3 0 1 2 3 4\n$EndElements\n'], 'ends inside element 2';
%!          [head, nodes, '$Elements\n1\n1 40 0 1 2\n$EndElements\n'], 'unknown gmsh type 40'};
%! for k = 1:rows (cases)
%!   fid = fopen ([base, '.msh'], 'w');
%!   fprintf (fid, cases{k, 1});
%!   fclose (fid);
%!   try
%!     msh2nopo ([base, '.msh'], base);
%!     error ('no error for case %d', k);
%!   catch err
%!     assert (! isempty (strfind (err.message, cases{k, 2})), err.message);
%!   end
%! end

%!test
%! % Two groups of different sizes (so conn is padded), node numbers that are not row numbers,
%! % and clamped nodes: meshGraph and dofGraph against the patterns of the incidence matrix.
%! Node = [(11:18)', zeros(8, 3), [0 1 1 0 0 1 1 0; 0 0 1 1 0 0 1 1; 0 0 0 0 1 1 1 1]'];
%! Node = [Node; 19 0 0 0 2 0 0; 20 0 0 0 2 1 0; 21 0 0 0 2 0 1];
%! Elt = [-1 double('tetra4') 0 0 0; 12 19 20 21 1 0 0 0 0 0; ...
%!        -1 double('hexa8') 0 0 0 0; 11:18 2 0];
%! mesh = model_mesh (Node, Elt);
%! assert ({mesh.groups.name}, {'tetra4', 'hexa8'});
%! assert ({mesh.groups.element}, {'tetra4', 'hexa8'});
%! assert (mesh.groups(1).conn, int32 ([1 8 9 10]'));
%! assert (mesh.groups(2).conn, int32 ((0:7)'));
%! assert ([mesh.groups.first], [0 1]);
%! assert ([mesh.groups(1).subdomain, mesh.groups(2).subdomain], [1 2]);
%! G = velmat ('meshGraph', mesh.graph{:});
%! B = sparse ([2 9 10 11, 1:8], [1 1 1 1, 2 * ones(1, 8)], 1, 11, 2);
%! A = double (B * B' > 0);
%! assert (full (G), full (A));
%! fixed = false (11, 3);
%! fixed(1, :) = true;          % node 11 clamped
%! fixed(10, 3) = true;         % node 20 held along z only
%! dof = node_dofs (11, 3, fixed);
%! assert (dof.count, 29);
%! assert (dof.table(:, 1:2), int32 ([-1 -1 -1; 0 1 2]'));
%! assert (dof.table(:, 10), int32 ([24 25 -1]'));
%! DG = velmat ('dofGraph', G, dof.graph{:});
%! free = ! fixed';
%! full_pattern = kron (A, ones (3));
%! assert (full (DG), full (full_pattern(free(:), free(:))));
%! assert (node_dofs (3, 2, logical ([0 1 0])).table, int32 ([0 1; -1 -1; 2 3]'));

%!error <names node 99, which Node does not hold>
%! model_mesh ([1 0 0 0 0 0 0], [-1 double('hexa8') 0 0 0 0; 1 99 1 1 1 1 1 1 1 0]);
%!error <unknown element name 'brick8'>
%! model_mesh ([1 0 0 0 0 0 0], [-1 double('brick8') 0 0 0; 1 1 1 1 1 1 1 1 1 0]);
%!error <fixed has 2-by-1 entries> node_dofs (3, 2, [true; false]);
