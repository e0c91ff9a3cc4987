function [X, faces, slot, nodes, edges] = solid_reference(name)
  % Reference node positions of a solid (one row per node), its face count, the face slot size
  % in the load data, and the corner pairs of its mid-edge nodes, typed in from the element
  % definitions.
  tet = [0 0 0; 1 0 0; 0 1 0; 0 0 1];
  wedge = [0 0 0; 1 0 0; 0 1 0; 0 0 1; 1 0 1; 0 1 1];
  cube = [0 0 0; 1 0 0; 1 1 0; 0 1 0; 0 0 1; 1 0 1; 1 1 1; 0 1 1];
  switch name
    case 'tetra4'
      X = tet; faces = 4; slot = 3; edges = zeros(0, 2);
    case 'tetra10'
      edges = [1 2; 2 3; 3 1; 1 4; 2 4; 3 4];
      X = [tet; mids(tet, edges)]; faces = 4; slot = 6;
    case 'penta6'
      X = wedge; faces = 5; slot = 4; edges = zeros(0, 2);
    case 'penta15'
      edges = [1 2; 2 3; 3 1; 1 4; 2 5; 3 6; 4 5; 5 6; 6 4];
      X = [wedge; mids(wedge, edges)]; faces = 5; slot = 8;
    case 'hexa8'
      X = cube; faces = 6; slot = 4; edges = zeros(0, 2);
    case 'hexa20'
      edges = [1 2; 2 3; 3 4; 4 1; 1 5; 2 6; 3 7; 4 8; 5 6; 6 7; 7 8; 8 5];
      X = [cube; mids(cube, edges)]; faces = 6; slot = 8;
    otherwise
      error('unknown solid %s', name);
  end
  nodes = rows(X);
end

function M = mids(C, edges)
  M = (C(edges(:, 1), :) + C(edges(:, 2), :)) / 2;
end
