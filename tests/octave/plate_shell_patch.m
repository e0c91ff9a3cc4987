function [nodes, quads, boundary] = plate_shell_patch()
  % The distorted five-element patch of a 0.24 x 0.12 rectangle: four corner nodes (the
  % boundary) and four interior nodes, quadrilaterals counter-clockwise, in z = 0.
  nodes = [0 0; 0.24 0; 0.24 0.12; 0 0.12; 0.04 0.02; 0.18 0.03; 0.16 0.08; 0.08 0.08];
  nodes = [nodes zeros(8, 1)];
  quads = [1 2 6 5; 2 3 7 6; 3 4 8 7; 4 1 5 8; 5 6 7 8];
  boundary = 1:4;
end
